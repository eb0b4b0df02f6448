/*
 * Converts texts to and from Base64 and preference maps to and from compact JSON. Both directions
 * share one UTF-8 scanner: decoded Base64 passes through it before it is returned, and the JSON
 * writer uses it to repair strings. The JSON writer appends to a single output string, choosing
 * the form of each value from its stored type. The reader parses the whole record first and then
 * converts each member, so a damaged record gives an empty map instead of an exception. The
 * functions keep no state between calls.
 */
#include "Modules/Common/SerializationTools.h"

#include <engine/Log.h>
#include <engine/NumberText.h>

#include <array>
#include <charconv>
#include <cmath>

namespace tarsa {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Inverts kAlphabet at compile time: 'A' gives 0 and '/' gives 63. Other bytes, '=' included, give
// -1, which the decoder takes as a rejection.
constexpr std::array<std::int8_t, 256> MakeDecodeTable() {
  std::array<std::int8_t, 256> table{};
  for (auto& entry : table) entry = -1;
  for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
  return table;
}
constexpr auto kDecode = MakeDecodeTable();

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// Length of the well-formed UTF-8 sequence at `i`, or the length of its longest well-formed
// prefix negated (at least 1) when it is ill-formed.
int Utf8Sequence(std::string_view s, std::size_t i) {
  const auto b = static_cast<unsigned char>(s[i]);
  if (b < 0x80) return 1;
  int length = 0;
  // Range allowed for the second byte; some lead bytes narrow it. After E0 or F0 the raised
  // minimum rejects overlong forms, after ED the lowered maximum rejects surrogates, and after F4
  // it rejects values above U+10FFFF.
  unsigned char lo = 0x80, hi = 0xBF;
  if (b >= 0xC2 && b <= 0xDF)
    length = 2;
  else if (b == 0xE0)
    length = 3, lo = 0xA0;
  else if ((b >= 0xE1 && b <= 0xEC) || b == 0xEE || b == 0xEF)
    length = 3;
  else if (b == 0xED)
    length = 3, hi = 0x9F;
  else if (b == 0xF0)
    length = 4, lo = 0x90;
  else if (b >= 0xF1 && b <= 0xF3)
    length = 4;
  else if (b == 0xF4)
    length = 4, hi = 0x8F;
  else
    return -1;
  // For E2 82 41, the bytes at k = 1 and k = 2 are checked in turn; 41 is no continuation byte, so
  // the result is -2 and the caller resumes at 41. A text that ends early is handled the same way.
  for (int k = 1; k < length; ++k) {
    if (i + static_cast<std::size_t>(k) >= s.size()) return -k;
    const auto c = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
    const unsigned char low = k == 1 ? lo : 0x80, high = k == 1 ? hi : 0xBF;
    if (c < low || c > high) return -k;
  }
  return length;
}

bool IsValidUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const int n = Utf8Sequence(s, i);
    if (n < 0) return false;
    i += static_cast<std::size_t>(n);
  }
  return true;
}

void AppendShortest(std::string& out, auto value) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  const std::string digits = engine::ShortestText(value);
  out += digits;
  // Digits such as 5 become 5.0. Without the suffix FromRecord would read the value back as a
  // 64-bit integer instead of a double.
  if (digits.find_first_of(".e") == std::string_view::npos) out += ".0";
}

const char* KindName(const nlohmann::ordered_json& json) { return json.type_name(); }

}  // namespace

// [SECTION] Base64

std::string SerializationTools::EncodeBase64(std::string_view input) {
  // Logging does not stop the call: empty input still returns an empty string.
  if (input.empty()) engine::Log::Error("EncodeBase64: Input string is null or empty.");
  std::string out;
  out.reserve((input.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= input.size(); i += 3) {
    // The casts to unsigned char stop bytes from 0x80 up from being sign-extended over their
    // neighbours. For "Man", n is 0x4D616E and the four sextets 19, 22, 5 and 46 give "TWFu".
    const auto n = static_cast<std::uint32_t>(static_cast<unsigned char>(input[i])) << 16 |
                   static_cast<std::uint32_t>(static_cast<unsigned char>(input[i + 1])) << 8 |
                   static_cast<unsigned char>(input[i + 2]);
    out += kAlphabet[n >> 18 & 63];
    out += kAlphabet[n >> 12 & 63];
    out += kAlphabet[n >> 6 & 63];
    out += kAlphabet[n & 63];
  }
  // One or two bytes are left over. "M" gives "TQ==" and "Ma" gives "TWE=", with the missing low
  // bits taken as zero.
  if (const std::size_t rest = input.size() - i; rest > 0) {
    std::uint32_t n = static_cast<std::uint32_t>(static_cast<unsigned char>(input[i])) << 16;
    if (rest == 2) n |= static_cast<std::uint32_t>(static_cast<unsigned char>(input[i + 1])) << 8;
    out += kAlphabet[n >> 18 & 63];
    out += kAlphabet[n >> 12 & 63];
    out += rest == 2 ? kAlphabet[n >> 6 & 63] : '=';
    out += '=';
  }
  return out;
}

std::optional<std::string> SerializationTools::TryDecodeBase64(std::string_view base64) {
  if (base64.size() % 4 != 0) return std::nullopt;
  std::size_t padding = 0;
  if (!base64.empty() && base64.back() == '=') ++padding;
  // At most two '=' are counted as padding; a third one is then looked up in kDecode and rejected.
  if (padding == 1 && base64.size() >= 2 && base64[base64.size() - 2] == '=') ++padding;
  std::string bytes;
  bytes.reserve(base64.size() / 4 * 3);
  for (std::size_t i = 0; i < base64.size(); i += 4) {
    const bool last = i + 4 == base64.size();
    std::uint32_t n = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      const char c = base64[i + k];
      if (c == '=' && last && k >= 4 - padding) {
        // The shift keeps the earlier sextets in their places, so the bytes below can be cut out
        // at the same offsets as in a full group.
        n <<= 6;
        continue;
      }
      const std::int8_t sextet = kDecode[static_cast<unsigned char>(c)];
      if (sextet < 0) return std::nullopt;
      n = n << 6 | static_cast<std::uint32_t>(sextet);
    }
    bytes += static_cast<char>(n >> 16 & 0xFF);
    // Padding drops bytes from the last group only: "TQ==" yields one byte and "TWE=" two.
    if (!last || padding < 2) bytes += static_cast<char>(n >> 8 & 0xFF);
    if (!last || padding < 1) bytes += static_cast<char>(n & 0xFF);
  }
  // Bytes that are not UTF-8 are altered here, so arbitrary binary data does not survive a round
  // trip.
  return ToValidUtf8(bytes);
}

std::string SerializationTools::DecodeBase64(std::string_view base64) {
  if (auto text = TryDecodeBase64(base64)) return std::move(*text);
  throw FormatError("The input is not a valid Base-64 string.");
}

std::string SerializationTools::ToValidUtf8(std::string_view bytes) {
  if (IsValidUtf8(bytes)) return std::string(bytes);
  std::string out;
  out.reserve(bytes.size() + 8);
  for (std::size_t i = 0; i < bytes.size();) {
    const int n = Utf8Sequence(bytes, i);
    if (n > 0) {
      out.append(bytes.substr(i, static_cast<std::size_t>(n)));
      i += static_cast<std::size_t>(n);
    } else {
      out += kReplacement;
      // A negative result is at least one byte long in magnitude, so the loop always advances.
      i += static_cast<std::size_t>(-n);
    }
  }
  return out;
}

// [SECTION] Writer

void SerializationTools::AppendJsonString(std::string& out, std::string_view text) {
  // Printable ASCII other than '"' and '\\' is copied in stretches. Keys and texts read back
  // from a damaged record may hold bytes that are not UTF-8; written raw they would make the
  // next load reject the whole record, so they become U+FFFD on the way out.
  static constexpr auto plain = [] {
    std::array<bool, 256> table{};
    for (int c = 0x20; c < 0x80; ++c) table[static_cast<std::size_t>(c)] = c != '"' && c != '\\';
    return table;
  }();
  out += '"';
  std::size_t run = 0;  // start of the pending stretch that is copied unchanged
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (plain[c]) {
      ++i;
      continue;
    }
    // Well-formed multi-byte characters stay in the pending stretch. An ill-formed sequence first
    // flushes that stretch, then restarts it after the replaced bytes.
    if (c >= 0x80) {
      const int length = Utf8Sequence(text, i);
      if (length > 0) {
        i += static_cast<std::size_t>(length);
        continue;
      }
      out.append(text.substr(run, i - run));
      out += kReplacement;
      i += static_cast<std::size_t>(-length);
      run = i;
      continue;
    }
    out.append(text.substr(run, i - run));
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default: {
        static constexpr char hex[] = "0123456789abcdef";
        out += "\\u00";
        out += hex[(c >> 4) & 0xF];
        out += hex[c & 0xF];
      }
    }
    run = ++i;
  }
  out.append(text.substr(run));
  out += '"';
}

// The value stays a float until its digits are chosen, so 0.1f can be written as 0.1; widened to
// double first, it would need 0.10000000149011612.
void SerializationTools::AppendFloat(std::string& out, float value) { AppendShortest(out, value); }
void SerializationTools::AppendDouble(std::string& out, double value) { AppendShortest(out, value); }

std::string SerializationTools::EncodeJSON(const PrefsDictionary& input) {
  std::string out;
  out.reserve(16 + input.Count() * 24);
  out += '{';
  bool first = true;
  for (const auto& [key, value] : input.Entries()) {
    if (!first) out += ',';
    first = false;
    AppendJsonString(out, key);
    out += ':';
    std::visit(
        [&out](const auto& v) {
          using V = std::decay_t<decltype(v)>;
          if constexpr (std::same_as<V, bool>) {
            out += v ? "true" : "false";
          } else if constexpr (std::same_as<V, std::int32_t> || std::same_as<V, std::int64_t>) {
            // The longest 64-bit value, -9223372036854775808, takes 20 characters, so the
            // conversion cannot run out of room and its error is ignored.
            char buffer[24];
            auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, v);
            (void)error;
            out.append(buffer, end);
          } else if constexpr (std::same_as<V, float>) {
            AppendFloat(out, v);
          } else if constexpr (std::same_as<V, double>) {
            AppendDouble(out, v);
          } else if constexpr (std::same_as<V, std::string>) {
            AppendJsonString(out, v);
          } else {
            // The replace handler substitutes U+FFFD for invalid UTF-8 inside raw JSON, where the
            // default handler would throw.
            out += v.value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
          }
        },
        value);
  }
  out += '}';
  return out;
}

// [SECTION] Reader

void SerializationTools::LogInvalid(std::string_view what) {
  engine::Log::Info("IsValidJSON catched an exception: " + std::string(what) + " fallback for default.");
}

namespace {

// RawJson holds a Json, not an ordered_json, so keeping a value as one copies it.
PrefsValue FromRecord(nlohmann::ordered_json&& json) {
  using Kind = nlohmann::ordered_json::value_t;
  // The original width is not recorded in JSON: an int32 comes back as an int64 and a float as a
  // double.
  switch (json.type()) {
    case Kind::boolean:
      return json.get<bool>();
    case Kind::number_integer:
      return json.get<std::int64_t>();
    case Kind::number_unsigned: {
      const auto n = json.get<std::uint64_t>();
      // The parser stores non-negative integers as unsigned, so a plain 5 takes this path and
      // becomes an int64. Values above 9223372036854775807 stay raw rather than wrap to negative.
      if (std::in_range<std::int64_t>(n)) return static_cast<std::int64_t>(n);
      return RawJson{json};
    }
    case Kind::number_float:
      return json.get<double>();
    case Kind::string:
      return std::move(json.get_ref<std::string&>());
    default:
      // Arrays, objects and null land here, so a NaN that was written as null returns as raw JSON
      // null, not as a number.
      return RawJson{json};
  }
}

// Parses a record as a map: nothing for empty text or null (silently) and for anything that is
// not an object (with the log line).
std::optional<nlohmann::ordered_json> ParseRecord(std::string_view json) {
  if (json.empty()) return std::nullopt;
  auto parsed = SerializationTools::ParseLogged<nlohmann::ordered_json>(json);
  if (!parsed || parsed->is_null()) return std::nullopt;
  if (!parsed->is_object()) {
    engine::Log::Info(std::string("IsValidJSON catched an exception: cannot read a JSON ") + KindName(*parsed) +
                      " as a map of values fallback for default.");
    return std::nullopt;
  }
  return parsed;
}

}  // namespace

template <>
bool SerializationTools::IsValidJSON<PrefsDictionary>(std::string_view jsonString) {
  // An empty object counts as valid here, whereas the generic template rejects a result equal to
  // its type's default.
  return ParseRecord(jsonString).has_value();
}

template <>
PrefsDictionary SerializationTools::DecodeJSON<PrefsDictionary>(std::string_view json) {
  PrefsDictionary map;
  std::optional<nlohmann::ordered_json> record = ParseRecord(json);
  if (!record) return map;
  // The ordered JSON type keeps members in text order, so keys are put in the order they were
  // written. Values can be moved out because the parsed record is local.
  for (auto& [key, value] : record->items()) map.Put(key, FromRecord(std::move(value)));
  return map;
}

}  // namespace tarsa
