// Numbers as text and back, alike in every locale and with every standard library.
//
// ShortestText writes what std::to_chars writes with no format: the fewest characters that read
// back to the same value, with an exponent when that is shorter ("0.5", "2", "1e+05", "1e-07").
// DecimalText writes the same digits never with an exponent ("100000", "0.5", "0.0000001"): the
// form of numbers in log lines and prices. Integral values past the digits a float keeps are
// written exactly (16777217.0 as "16777217", 1e22 as "10000000000000000000000"). Non-finite
// values are "inf", "-inf", "nan" and "-nan" in both.
//
// ParseDouble / ParseFloat read what std::from_chars reads, and only a whole text of it: an
// optional '-', decimal digits with an optional point and exponent, or "inf", "infinity", "nan",
// "nan(...)" in any case. No blanks, no '+', no hexadecimal. A finite text that rounds to infinity,
// or to zero from non-zero digits, is out of range and reads as nothing.
//
// Where the standard library has floating-point <charconv> these call it. Elsewhere (the libc++
// of Android's toolchain and of clang 14 has no floating-point std::from_chars) the portable
// versions do the same work with snprintf and strtod held to the C locale; they are built on
// every platform so tests can hold them against std::to_chars where it exists.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The fewest characters that read back to `value`.
std::string ShortestText(double value);
// The fewest characters that read back to `value`.
std::string ShortestText(float value);
// The same digits without an exponent.
std::string DecimalText(double value);
// The same digits without an exponent.
std::string DecimalText(float value);
// The number the whole of `text` spells, or nothing.
std::optional<double> ParseDouble(std::string_view text);
// The number the whole of `text` spells, or nothing (also when out of a float's range).
std::optional<float> ParseFloat(std::string_view text);

namespace portable {
// ShortestText without the standard library's floating-point charconv.
std::string ShortestText(double value);
// ShortestText without the standard library's floating-point charconv.
std::string ShortestText(float value);
// DecimalText without the standard library's floating-point charconv.
std::string DecimalText(double value);
// DecimalText without the standard library's floating-point charconv.
std::string DecimalText(float value);
// ParseDouble without the standard library's floating-point charconv.
std::optional<double> ParseDouble(std::string_view text);
// ParseFloat without the standard library's floating-point charconv.
std::optional<float> ParseFloat(std::string_view text);
}  // namespace portable

}  // namespace engine
