// Value names of the SDK's enumerations.
//
// Value names are behaviour, not decoration: log lines print them ("Logger by Engine.") and the
// start-up converts per-OS provider choices into general provider values by name. Every
// enumeration therefore has exactly one table, declared next to it:
//
//   enum class OverlayMode : std::int32_t { Minimal = 0, Everything = 1 };
//   TARSA_ENUM_NAMES(OverlayMode, Minimal, Everything)
//
// The macro spells each name once, so a name can never drift from its value. Everything that
// needs a name (ToString, TryParse, ConvertByName, the settings readers) goes through the table.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace tarsa {

// One value of an enumeration and its name.
template <class E>
struct EnumEntry {
  // The value.
  E value;
  // Its name, as written in the enumeration.
  std::string_view name;
};

// An enumeration with a name table, found by argument-dependent lookup of EnumEntries(E{}).
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
  { EnumEntries(E{}) } -> std::convertible_to<std::span<const EnumEntry<E>>>;
};

// Every value of the enumeration in declaration order.
template <NamedEnum E>
constexpr std::span<const EnumEntry<E>> EnumTable() {
  return EnumEntries(E{});
}

// The value's name, or "" for a number that names no value.
template <NamedEnum E>
constexpr std::string_view NameOf(E value) {
  for (const auto& entry : EnumTable<E>())
    if (entry.value == value) return entry.name;
  return {};
}

// The value's name; a number that names no value is shown as that number.
template <NamedEnum E>
std::string ToString(E value) {
  if (auto name = NameOf(value); !name.empty()) return std::string(name);
  return std::to_string(static_cast<std::underlying_type_t<E>>(value));
}

// The value with exactly this name (case-sensitive), or nothing.
template <NamedEnum E>
constexpr std::optional<E> TryParse(std::string_view name) {
  for (const auto& entry : EnumTable<E>())
    if (entry.name == name) return entry.value;
  return std::nullopt;
}

// The value of `To` whose name is the name of `from`, or nothing when `To` has no such value.
// Per-OS provider enumerations share names, not numbers, with their general enumerations.
template <NamedEnum To, NamedEnum From>
constexpr std::optional<To> ConvertByName(From from) {
  auto name = NameOf(from);
  if (name.empty()) return std::nullopt;
  return TryParse<To>(name);
}

namespace detail {

// Pairs the names of a stringified argument list ("A, B, C") with the values it evaluated to.
template <class E, std::size_t N>
consteval std::array<EnumEntry<E>, N> MakeEnumTable(std::string_view names, const std::array<E, N>& values) {
  std::array<EnumEntry<E>, N> table{};
  std::size_t pos = 0;
  for (std::size_t i = 0; i < N; ++i) {
    while (pos < names.size() && (names[pos] == ',' || names[pos] == ' ')) ++pos;
    std::size_t end = pos;
    while (end < names.size() && names[end] != ',' && names[end] != ' ') ++end;
    table[i] = EnumEntry<E>{values[i], names.substr(pos, end - pos)};
    pos = end;
  }
  return table;
}

template <class E, std::size_t N>
consteval bool AllDistinct(const std::array<EnumEntry<E>, N>& table) {
  for (std::size_t i = 0; i < N; ++i)
    for (std::size_t j = i + 1; j < N; ++j)
      if (table[i].value == table[j].value || table[i].name == table[j].name) return false;
  return true;
}

}  // namespace detail

}  // namespace tarsa

// Declares the name table of enumeration `E`, in E's own namespace so lookup finds it. The
// arguments are the value names in declaration order; each is written once and checked by the
// compiler against the enumeration.
#define TARSA_ENUM_NAMES(E, ...)                                                                 \
  inline constexpr auto kNamesOf##E = ::tarsa::detail::MakeEnumTable<E>(#__VA_ARGS__, [] {       \
    using enum E;                                                                                \
    return std::array{__VA_ARGS__};                                                              \
  }());                                                                                          \
  static_assert(::tarsa::detail::AllDistinct(kNamesOf##E), "a value or name of " #E " repeats"); \
  constexpr std::span<const ::tarsa::EnumEntry<E>> EnumEntries(E) { return kNamesOf##E; }
