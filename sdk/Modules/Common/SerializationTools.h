// SerializationTools: Base64 of UTF-8 texts and compact JSON with a validity check, as the
// preferences record uses them.
//
// [SECTION] Record format (EncodeJSON of a PrefsDictionary)
// One JSON object without whitespace, members in the map's order:
//   bool -> true/false; int32/int64 -> 5; float/double -> the shortest digits that read back
//   to the same value, always with '.' or an exponent (1.0, 0.5, 1e+20); texts -> JSON string;
//   raw JSON -> as parsed. A non-finite number has no JSON form and is written as null, so a
//   NaN can never make the whole record unreadable.
//
// [SECTION] Engine log lines
//   "EncodeBase64: Input string is null or empty." (error) for an empty input.
//   "IsValidJSON catched an exception: <what> fallback for default." (information) when a
//   text does not parse as the requested type.
#pragma once

#include <engine/Handle.h>
#include <engine/Resources.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "Modules/Common/DictionaryExtensions.h"

namespace tarsa {

// A text that is not what it claims to be (invalid Base64).
class FormatError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

namespace detail {
template <class T>
struct IsSmartPointer : std::false_type {};
template <class U>
struct IsSmartPointer<std::shared_ptr<U>> : std::true_type {};
template <class U, class D>
struct IsSmartPointer<std::unique_ptr<U, D>> : std::true_type {};
}  // namespace detail

class SerializationTools {
 public:
  // Deeper JSON than this is refused as malformed (the engine's limit for every JSON it reads);
  // it only comes from a damaged record and would otherwise recurse without bound when written
  // back.
  static constexpr int maxJsonDepth = engine::kMaxJsonDepth;

  // [SECTION] Base64 (RFC 4648 alphabet with '+' and '/', '=' padding, no line breaks)
  static std::string EncodeBase64(std::string_view input);
  // The decoded bytes as UTF-8 (invalid sequences become U+FFFD). Throws FormatError when
  // `base64` is not valid Base64.
  static std::string DecodeBase64(std::string_view base64);
  static std::optional<std::string> TryDecodeBase64(std::string_view base64);
  // `bytes` with every ill-formed UTF-8 sequence replaced by U+FFFD (maximal subparts).
  static std::string ToValidUtf8(std::string_view bytes);

  // [SECTION] JSON
  // Compact JSON of `input` as the JSON writer serialises it (an enumeration as its integer).
  template <class T>
  static std::string EncodeJSON(const T& input);
  static std::string EncodeJSON(const PrefsDictionary& input);

  // True when `jsonString` parses as a T that is neither the type's default nor a dead engine
  // object. Null or empty text: false, silently; a parse failure: false and one log line.
  template <class T>
  static bool IsValidJSON(std::string_view jsonString);
  // The parsed T when IsValidJSON holds; otherwise an empty map, an empty list of texts, or
  // T's default.
  template <class T>
  static T DecodeJSON(std::string_view json);

  template <class T>
  static bool IsDefault(const T& value);
  template <class T>
  static bool IsFakeObject(const T& value);

  // [SECTION] Pieces of the writer, shared with the benchmarks and tests
  static void AppendJsonString(std::string& out, std::string_view text);
  static void AppendFloat(std::string& out, float value);
  static void AppendDouble(std::string& out, double value);

  // Parses `json` (depth-checked); nothing, with the log line, when it does not parse.
  template <class J>
  static std::optional<J> ParseLogged(std::string_view json);
  // Parses `json` (depth-checked) or throws engine::DataError saying why.
  template <class J>
  static J Parse(std::string_view json);

 private:
  static void LogInvalid(std::string_view what);
};

template <>
bool SerializationTools::IsValidJSON<PrefsDictionary>(std::string_view jsonString);
template <>
PrefsDictionary SerializationTools::DecodeJSON<PrefsDictionary>(std::string_view json);

// [SECTION] Templates

template <class T>
std::string SerializationTools::EncodeJSON(const T& input) {
  return nlohmann::json(input).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

template <class J>
J SerializationTools::Parse(std::string_view json) {
  return engine::ParseJson<J>(json, "stored JSON");
}

template <class J>
std::optional<J> SerializationTools::ParseLogged(std::string_view json) {
  try {
    return Parse<J>(json);
  } catch (const std::exception& e) {
    LogInvalid(e.what());
    return std::nullopt;
  }
}

template <class T>
bool SerializationTools::IsDefault(const T& value) {
  if constexpr (std::is_pointer_v<T> || detail::IsSmartPointer<T>::value) {
    return value == nullptr;
  } else if constexpr (std::is_default_constructible_v<T> && std::equality_comparable<T>) {
    return value == T{};
  } else {
    return false;
  }
}

template <class T>
bool SerializationTools::IsFakeObject(const T& value) {
  // An engine reference that once pointed at something and now reads as dead.
  if constexpr (requires {
                  { value.Id() } -> std::convertible_to<engine::Handle>;
                  { value.Alive() } -> std::convertible_to<bool>;
                }) {
    return !(value.Id() == engine::Handle{}) && !value.Alive();
  } else {
    return false;
  }
}

template <class T>
bool SerializationTools::IsValidJSON(std::string_view jsonString) {
  if (jsonString.empty()) return false;
  std::optional<nlohmann::json> parsed = ParseLogged<nlohmann::json>(jsonString);
  if (!parsed || parsed->is_null()) return false;
  try {
    T result = parsed->template get<T>();
    if (IsDefault(result) || IsFakeObject(result)) return false;
  } catch (const std::exception& e) {
    LogInvalid(e.what());
    return false;
  }
  return true;
}

template <class T>
T SerializationTools::DecodeJSON(std::string_view json) {
  if (IsValidJSON<T>(json)) return Parse<nlohmann::json>(json).template get<T>();
  return T{};  // empty for maps and lists of texts, the default otherwise
}

}  // namespace tarsa
