// The in-memory map of a preferences container and its typed access.
//
// [SECTION] Value kinds
// A value's kind records how it got into the map, and change detection depends on it:
//
//   how it got in        | bool | whole number | fractional number | text / object
//   written in this run  | bool | int32        | float             | Base64 text
//   read from the record | bool | int64        | double            | text as stored
//
// Anything else a record holds (null, arrays, nested objects, integers beyond int64) stays as
// parsed JSON and is written back unchanged.
//
// [SECTION] Map
// PrefsDictionary keeps keys in insertion order, which is also the member order of the
// record. Keys compare exactly (case-sensitive).
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace tarsa {

// A JSON value kept as parsed because it is none of the typed kinds.
struct RawJson {
  nlohmann::json value;
  friend bool operator==(const RawJson&, const RawJson&) = default;
};

using PrefsValue = std::variant<bool, std::int32_t, std::int64_t, float, double, std::string, RawJson>;

class PrefsDictionary {
 public:
  using Entry = std::pair<std::string, PrefsValue>;

  const PrefsValue* Find(std::string_view key) const;
  PrefsValue* Find(std::string_view key);
  bool Contains(std::string_view key) const { return Find(key) != nullptr; }
  // Adds a new key at the end or replaces the value of an existing one (keeping its place).
  void Put(std::string key, PrefsValue value);
  bool Remove(std::string_view key);
  void Clear();
  std::size_t Count() const { return entries_.size(); }
  bool Empty() const { return entries_.empty(); }
  const std::vector<Entry>& Entries() const { return entries_; }

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::vector<Entry> entries_;
  std::unordered_map<std::string, std::size_t, Hash, std::equal_to<>> index_;
};

// The kinds a caller may write; everything else only comes from a record.
template <class T>
concept PrefsWritable =
    std::same_as<T, bool> || std::same_as<T, std::int32_t> || std::same_as<T, float> || std::same_as<T, std::string>;

class DictionaryExtensions {
 public:
  static constexpr float proximityTolerance = 1e-6f;

  // [SECTION] Typed reads: the stored value converted, or `defaultValue` when the key is
  // absent or the value does not convert (see the conversions below).
  static bool GetBool(const PrefsDictionary& map, std::string_view key, bool defaultValue);
  static std::int32_t GetInt(const PrefsDictionary& map, std::string_view key, std::int32_t defaultValue);
  static float GetFloat(const PrefsDictionary& map, std::string_view key, float defaultValue);
  static std::uint64_t GetUlong(const PrefsDictionary& map, std::string_view key, std::uint64_t defaultValue);
  // Texts only: a value of another kind gives `defaultValue`.
  static std::string GetString(const PrefsDictionary& map, std::string_view key, const std::string& defaultValue);

  // Stores `value` under `key`; true when that changed the map. A new key is always a change;
  // a float within proximityTolerance of the stored value (read as a float) is not; otherwise
  // the stored value must match in kind and value (an int64 read back never equals an int32).
  template <PrefsWritable T>
  static bool Set(PrefsDictionary& map, const std::string& key, T value);

  static bool IsApproximateTo(float valueA, float valueB);

  // [SECTION] Conversions of one value (nothing when it does not convert)
  // bool: itself; numbers: not 0; texts: "true"/"false" in any letter case.
  static std::optional<bool> ToBool(const PrefsValue& value);
  // bool: 1/0; whole numbers that fit; fractional: rounded half to even; texts: decimal.
  static std::optional<std::int32_t> ToInt(const PrefsValue& value);
  // bool: 1/0; numbers: nearest float; texts: decimal number.
  static std::optional<float> ToFloat(const PrefsValue& value);
  static std::optional<std::uint64_t> ToUlong(const PrefsValue& value);
};

template <PrefsWritable T>
bool DictionaryExtensions::Set(PrefsDictionary& map, const std::string& key, T value) {
  PrefsValue* stored = map.Find(key);
  if (!stored) {
    map.Put(key, PrefsValue(std::in_place_type<T>, std::move(value)));
    return true;
  }
  if constexpr (std::same_as<T, float>) {
    // Only a stored value that reads as a float can be "close"; a text that does not parse is
    // a change, not a zero.
    if (auto current = ToFloat(*stored); current && IsApproximateTo(value, *current)) return false;
  }
  if (const T* same = std::get_if<T>(stored); same && *same == value) return false;
  *stored = PrefsValue(std::in_place_type<T>, std::move(value));
  return true;
}

}  // namespace tarsa
