/*
 * Refuses a preferences key whose bytes would change when made valid UTF-8, and spells the key out
 * readably in the error.
 */
#include "Modules/Common/PrefsKey.h"

#include <stdexcept>
#include <string>

#include "Modules/Common/SerializationTools.h"

namespace tarsa {

void RequireValidPrefsKey(std::string_view key) {
  if (SerializationTools::ToValidUtf8(key) == key) return;
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string shown;
  for (const char c : key) {
    // A plain char may be negative and would index hex wrongly; byte 0xE9 gives "E", then "9".
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) {
      shown += c;
    } else {
      shown += "\\x";
      shown += hex[byte >> 4];
      shown += hex[byte & 0xF];
    }
  }
  throw std::invalid_argument("Prefs key \"" + shown +
                              "\" is not valid UTF-8: keys are saved as JSON text and must be UTF-8.");
}

}  // namespace tarsa
