#include "engine/Echo.h"

#include <nlohmann/json.hpp>

namespace engine {
namespace {

// The length of the UTF-8 sequence at the start of `s` (0 when it is not one: a stray
// continuation byte, an overlong form, a surrogate, past U+10FFFF, or cut off).
std::size_t Utf8Length(std::string_view s) {
  const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char c = b(0);
  std::size_t n;
  std::uint32_t cp;
  if (c < 0x80) return 1;
  if (c >= 0xC2 && c <= 0xDF)
    n = 2, cp = c & 0x1F;
  else if (c >= 0xE0 && c <= 0xEF)
    n = 3, cp = c & 0x0F;
  else if (c >= 0xF0 && c <= 0xF4)
    n = 4, cp = c & 0x07;
  else
    return 0;
  if (s.size() < n) return 0;
  for (std::size_t i = 1; i < n; ++i) {
    if ((b(i) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b(i) & 0x3F);
  }
  if ((n == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)))
    return 0;
  return n;
}

void Hex(std::string& out, const char* prefix, unsigned value, int digits) {
  static const char* hex = "0123456789abcdef";
  out += prefix;
  for (int i = digits - 1; i >= 0; --i) out += hex[(value >> (4 * i)) & 0xF];
}

}  // namespace

std::string ByteSizeText(std::uint64_t bytes) {
  // The largest unit that still says enough: 10 or more of it, or exactly a whole number.
  const auto fits = [&](int shift) {
    const std::uint64_t unit = std::uint64_t{1} << shift;
    return bytes >= 10 * unit || (bytes >= unit && bytes % unit == 0);
  };
  if (fits(20)) return std::to_string(bytes >> 20) + " MiB";
  if (fits(10)) return std::to_string(bytes >> 10) + " KiB";
  return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

std::string EchoText(std::string_view text) {
  std::string out;
  std::size_t i = 0;
  while (i < text.size() && out.size() < kEchoMaxBytes) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const std::size_t n = Utf8Length(text.substr(i));
    if (n == 0) {
      Hex(out, "\\x", c, 2);
      ++i;
      continue;
    }
    if (c == '\n')
      out += "\\n";
    else if (c == '\t')
      out += "\\t";
    else if (c == '\r')
      out += "\\r";
    else if (c < 0x20 || c == 0x7F)
      Hex(out, "\\u", c, 4);
    else
      out.append(text.substr(i, n));
    i += n;
  }
  if (i < text.size()) out += "... (" + ByteSizeText(text.size()) + ")";
  return out;
}

std::string EchoJson(const Json& value) {
  if (value.is_string()) return "\"" + EchoText(value.get_ref<const std::string&>()) + "\"";
  if (!value.is_structured()) return value.dump();  // a number, true, false or null: short
  const bool object = value.is_object();
  std::string out(1, object ? '{' : '[');
  std::size_t shown = 0;
  for (auto it = value.begin(); it != value.end() && out.size() < kEchoMaxBytes; ++it, ++shown) {
    if (shown) out += ',';
    if (object) out += "\"" + EchoText(it.key()) + "\":";
    out += EchoJson(*it);
  }
  if (shown < value.size()) out += "... (" + std::to_string(value.size()) + " entries)";
  out += object ? '}' : ']';
  return out;
}

}  // namespace engine
