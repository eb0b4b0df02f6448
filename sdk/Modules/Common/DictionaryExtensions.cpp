/*
 * Keeps preferences in insertion order and converts their mixed value kinds on demand.
 * PrefsDictionary holds the entries in a vector and maps each key to its position through index_,
 * so adding or removing an entry must update both. A typed read runs Find, then one conversion
 * that visits the variant, and falls back to the caller's default when either yields nothing.
 * ToInt and ToUlong share ToWhole, which sends texts to ParseNumber and numbers to range-checked
 * casts.
 */
#include "Modules/Common/DictionaryExtensions.h"

#include <engine/NumberText.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace tarsa {

// [SECTION] PrefsDictionary

const PrefsValue* PrefsDictionary::Find(std::string_view key) const {
  auto it = index_.find(key);
  // Points into entries_, so the result is valid until an entry is added or removed: growth
  // reallocates the vector and removal shifts its elements.
  return it == index_.end() ? nullptr : &entries_[it->second].second;
}

PrefsValue* PrefsDictionary::Find(std::string_view key) {
  auto it = index_.find(key);
  return it == index_.end() ? nullptr : &entries_[it->second].second;
}

void PrefsDictionary::Put(std::string key, PrefsValue value) {
  if (auto it = index_.find(key); it != index_.end()) {
    entries_[it->second].second = std::move(value);
    return;
  }
  // The size before the append is the position the new entry will take. The index copies the key
  // first because the next line moves it away.
  index_.emplace(key, entries_.size());
  entries_.emplace_back(std::move(key), std::move(value));
}

bool PrefsDictionary::Remove(std::string_view key) {
  auto it = index_.find(key);
  if (it == index_.end()) return false;
  const std::size_t position = it->second;
  index_.erase(it);
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(position));
  // Entries behind the removed one moved down by one, so their positions are rewritten: removing
  // position 1 of 4 turns 2 and 3 into 1 and 2. This makes removal linear in the number of
  // entries.
  for (std::size_t i = position; i < entries_.size(); ++i) index_[entries_[i].first] = i;
  return true;
}

void PrefsDictionary::Clear() {
  entries_.clear();
  index_.clear();
}

// [SECTION] Conversions

namespace {

// Returns a view into the caller's text, which must outlive it. The cast to unsigned char is
// needed because std::isspace is undefined for negative char values.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// A whole text as one number of type N (leading '+' and surrounding blanks allowed).
template <class N>
std::optional<N> ParseNumber(std::string_view text) {
  text = Trim(text);
  // std::from_chars does not accept a leading '+', so it is dropped first. A lone "+" then becomes
  // empty and gives nothing.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  if constexpr (std::same_as<N, float>) {
    return engine::ParseFloat(text);
  } else {
    N result{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), result);
    // from_chars stops at the first character it cannot use, so the end check rejects "12abc" and
    // also "2.5" for a whole type. A number outside the range of N sets the error.
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return result;
  }
}

template <class I>
std::optional<I> WholeFrom(double number) {
  if (!std::isfinite(number)) return std::nullopt;
  // Rounding comes before the range checks, so 2147483647.4 still fits an int32, and -0.4 becomes
  // zero and fits an unsigned type. 2.5 gives 2 and 3.5 gives 4.
  const double rounded = std::nearbyint(number);  // default rounding: to nearest, halves to even
  // Both bounds are exact powers of two (or 0), so the comparisons are exact.
  if (rounded < static_cast<double>(std::numeric_limits<I>::min())) return std::nullopt;
  // digits is 31 for int32 and 64 for uint64, so the first rejected value is 2^31 or 2^64.
  // Converting the uint64 maximum to double instead would round it up to 2^64 and let that value
  // through to an undefined cast.
  if (rounded >= std::ldexp(1.0, std::numeric_limits<I>::digits)) return std::nullopt;
  return static_cast<I>(rounded);
}

template <class I, class From>
std::optional<I> WholeFromInteger(From number) {
  // std::in_range compares by value across signedness, so -1 is rejected for uint64 instead of
  // wrapping to a huge number.
  if (!std::in_range<I>(number)) return std::nullopt;
  return static_cast<I>(number);
}

// Integers of a raw JSON value (beyond int64) and its other numbers.
template <class I>
std::optional<I> WholeFromRaw(const nlohmann::json& json) {
  // Must come before the next test: is_number_integer is also true for unsigned values, and
  // reading one above the int64 maximum as int64 would change it.
  if (json.is_number_unsigned()) return WholeFromInteger<I>(json.get<std::uint64_t>());
  if (json.is_number_integer()) return WholeFromInteger<I>(json.get<std::int64_t>());
  if (json.is_number_float()) return WholeFrom<I>(json.get<double>());
  if (json.is_boolean()) return static_cast<I>(json.get<bool>() ? 1 : 0);
  return std::nullopt;
}

template <class I>
std::optional<I> ToWhole(const PrefsValue& value) {
  return std::visit(
      [](const auto& v) -> std::optional<I> {
        using V = std::decay_t<decltype(v)>;
        // bool needs its own branch because std::in_range does not accept bool.
        if constexpr (std::same_as<V, bool>)
          return static_cast<I>(v ? 1 : 0);
        else if constexpr (std::same_as<V, std::int32_t> || std::same_as<V, std::int64_t>)
          return WholeFromInteger<I>(v);
        else if constexpr (std::same_as<V, float> || std::same_as<V, double>)
          return WholeFrom<I>(static_cast<double>(v));
        else if constexpr (std::same_as<V, std::string>)
          return ParseNumber<I>(v);
        else
          return WholeFromRaw<I>(v.value);
      },
      value);
}

const PrefsValue* Lookup(const PrefsDictionary& map, std::string_view key) { return map.Find(key); }

}  // namespace

std::optional<bool> DictionaryExtensions::ToBool(const PrefsValue& value) {
  return std::visit(
      [](const auto& v) -> std::optional<bool> {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::same_as<V, bool>)
          return v;
        else if constexpr (std::same_as<V, std::string>) {
          // Other texts, "1" included, do not convert, so GetBool gives its default for them.
          const std::string_view text = Trim(v);
          if (EqualsIgnoreCase(text, "true")) return true;
          if (EqualsIgnoreCase(text, "false")) return false;
          return std::nullopt;
        } else if constexpr (std::same_as<V, RawJson>) {
          if (v.value.is_boolean()) return v.value.template get<bool>();
          if (v.value.is_number()) return v.value.template get<double>() != 0;
          return std::nullopt;
        } else {
          return v != 0;
        }
      },
      value);
}

std::optional<std::int32_t> DictionaryExtensions::ToInt(const PrefsValue& value) {
  return ToWhole<std::int32_t>(value);
}

std::optional<std::uint64_t> DictionaryExtensions::ToUlong(const PrefsValue& value) {
  return ToWhole<std::uint64_t>(value);
}

std::optional<float> DictionaryExtensions::ToFloat(const PrefsValue& value) {
  return std::visit(
      [](const auto& v) -> std::optional<float> {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::same_as<V, bool>)
          return v ? 1.0f : 0.0f;
        else if constexpr (std::same_as<V, std::string>)
          return ParseNumber<float>(v);
        else if constexpr (std::same_as<V, RawJson>) {
          if (v.value.is_number()) return static_cast<float>(v.value.template get<double>());
          if (v.value.is_boolean()) return v.value.template get<bool>() ? 1.0f : 0.0f;
          return std::nullopt;
        } else {
          // Large whole numbers lose precision here: 16777217 becomes 16777216, the nearest float.
          return static_cast<float>(v);
        }
      },
      value);
}

// [SECTION] Typed reads

bool DictionaryExtensions::GetBool(const PrefsDictionary& map, std::string_view key, bool defaultValue) {
  // An absent key and a value that does not convert both end in defaultValue, so a caller cannot
  // tell them apart. GetInt, GetFloat and GetUlong follow the same pattern.
  const PrefsValue* v = Lookup(map, key);
  return v ? ToBool(*v).value_or(defaultValue) : defaultValue;
}

std::int32_t DictionaryExtensions::GetInt(const PrefsDictionary& map, std::string_view key, std::int32_t defaultValue) {
  const PrefsValue* v = Lookup(map, key);
  return v ? ToInt(*v).value_or(defaultValue) : defaultValue;
}

float DictionaryExtensions::GetFloat(const PrefsDictionary& map, std::string_view key, float defaultValue) {
  const PrefsValue* v = Lookup(map, key);
  return v ? ToFloat(*v).value_or(defaultValue) : defaultValue;
}

std::uint64_t DictionaryExtensions::GetUlong(const PrefsDictionary& map, std::string_view key,
                                             std::uint64_t defaultValue) {
  const PrefsValue* v = Lookup(map, key);
  return v ? ToUlong(*v).value_or(defaultValue) : defaultValue;
}

std::string DictionaryExtensions::GetString(const PrefsDictionary& map, std::string_view key,
                                            const std::string& defaultValue) {
  const PrefsValue* v = Lookup(map, key);
  if (const auto* text = v ? std::get_if<std::string>(v) : nullptr) return *text;
  return defaultValue;
}

bool DictionaryExtensions::IsApproximateTo(float valueA, float valueB) {
  // The tolerance is absolute, not relative. From 16 upwards neighbouring floats are about 1.9e-6
  // apart, so there just equal values pass. Two equal infinities differ by NaN and fail; the exact
  // comparison in Set catches them.
  return std::fabs(valueA - valueB) <= proximityTolerance;
}

}  // namespace tarsa
