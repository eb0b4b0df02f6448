// The preferences record as a container reads and writes it. Whatever text the store holds,
// reading it never fails, nor do the typed reads of every entry; and what is written reads back
// to the same keys and writes again to the same text.
#include <cstdint>
#include <cstring>
#include <string>

#include "FuzzSupport.h"
#include "Modules/Common/DictionaryExtensions.h"
#include "Modules/Common/SerializationTools.h"

namespace {
using tarsa::DictionaryExtensions;
using tarsa::PrefsDictionary;
using tarsa::SerializationTools;

PrefsDictionary Read(std::string_view text) {
  PrefsDictionary map;
  fuzz::Expect(
      "reading a record", [&] { map = SerializationTools::DecodeJSON<PrefsDictionary>(text); },
      [](const std::exception&) { return false; });
  return map;
}

// What the container's getters do with each entry (texts are Base64 of what was written).
void ReadEveryEntry(const PrefsDictionary& map) {
  for (const auto& [key, value] : map.Entries()) {
    (void)DictionaryExtensions::ToBool(value);
    (void)DictionaryExtensions::ToInt(value);
    (void)DictionaryExtensions::ToFloat(value);
    (void)DictionaryExtensions::ToUlong(value);
    const std::string text = DictionaryExtensions::GetString(map, key, "");
    if (auto decoded = SerializationTools::TryDecodeBase64(text))
      (void)SerializationTools::IsValidJSON<PrefsDictionary>(*decoded);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetMuted(true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view stored = fuzz::Text(data, size);
  PrefsDictionary map = Read(stored);
  ReadEveryEntry(map);

  // Writes of each kind a caller can make, with values taken from the input: any float bits
  // (NaN and infinities too), a text of raw bytes, and a key that may already be there.
  float number = 0;
  std::memcpy(&number, data, std::min(size, sizeof number));
  // (Keys are UTF-8: the wrappers refuse any other before they reach the map.)
  const std::string key =
      map.Empty() ? SerializationTools::ToValidUtf8(stored.substr(0, 8)) : map.Entries().front().first;
  DictionaryExtensions::Set(map, key, number);
  DictionaryExtensions::Set(map, "fuzz-text", SerializationTools::EncodeBase64(stored));
  DictionaryExtensions::Set(map, "fuzz-int", static_cast<std::int32_t>(size));
  DictionaryExtensions::Set(map, "fuzz-bool", size % 2 == 0);

  const std::string written = SerializationTools::EncodeJSON(map);
  if (!SerializationTools::IsValidJSON<PrefsDictionary>(written))
    fuzz::Finding("a written record does not read: " + written);
  const PrefsDictionary reread = Read(written);
  ReadEveryEntry(reread);
  if (reread.Count() != map.Count()) fuzz::Finding("a written record reads back with other keys: " + written);
  const std::string rewritten = SerializationTools::EncodeJSON(reread);
  if (rewritten != written) fuzz::Finding("a record read back writes differently:\n" + written + "\n" + rewritten);
  return 0;
}
