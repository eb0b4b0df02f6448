#include "engine/NumberText.h"

#include <locale.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <type_traits>
#include <version>

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
#define ENGINE_STD_FLOAT_CHARCONV 1
#else
#define ENGINE_STD_FLOAT_CHARCONV 0
#endif

namespace engine {
namespace {

// [SECTION] The C locale, for the calling thread only

locale_t CLocale() {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
  return c;
}

// snprintf and strtod follow the thread's locale (a ',' for the point in many of them); while
// this lives the calling thread uses the C locale, and nothing changes for other threads.
class CLocaleScope {
 public:
  CLocaleScope() : previous_(CLocale() ? uselocale(CLocale()) : nullptr) {}
  ~CLocaleScope() {
    if (previous_) uselocale(previous_);
  }
  CLocaleScope(const CLocaleScope&) = delete;
  CLocaleScope& operator=(const CLocaleScope&) = delete;

 private:
  locale_t previous_;
};

// [SECTION] Reading

bool EqualsNoCase(std::string_view text, std::string_view lower) {
  if (text.size() != lower.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != lower[i]) return false;
  }
  return true;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsNanChar(char c) { return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }

struct Scan {
  bool valid = false;
  bool special = false;        // inf, infinity or nan
  bool nonZeroDigits = false;  // a mantissa that is not all zeros
};

// Checks that the whole text is one number as std::from_chars reads it, before strtod (which
// would also take blanks, '+' and hexadecimal) sees it.
Scan ScanNumber(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && text[i] == '-') ++i;
  const std::string_view rest = text.substr(i);
  if (EqualsNoCase(rest, "inf") || EqualsNoCase(rest, "infinity") || EqualsNoCase(rest, "nan")) return {true, true};
  if (rest.size() >= 5 && EqualsNoCase(rest.substr(0, 4), "nan(") && rest.back() == ')') {
    for (char c : rest.substr(4, rest.size() - 5))
      if (!IsNanChar(c)) return {};
    return {true, true};
  }
  Scan scan;
  int digits = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i, ++digits) scan.nonZeroDigits |= text[i] != '0';
  if (i < text.size() && text[i] == '.')
    for (++i; i < text.size() && IsDigit(text[i]); ++i, ++digits) scan.nonZeroDigits |= text[i] != '0';
  if (digits == 0) return {};
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const std::size_t start = i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    if (i == start) return {};
  }
  scan.valid = i == text.size();
  return scan;
}

// strtod or strtof in the C locale; `end` is where the reading stopped.
template <class T>
T ReadC(const char* text, char** end) {
  CLocaleScope c;
  if constexpr (std::is_same_v<T, float>)
    return std::strtof(text, end);
  else
    return std::strtod(text, end);
}

template <class T>
std::optional<T> ParsePortable(std::string_view text) {
  const Scan scan = ScanNumber(text);
  if (!scan.valid) return std::nullopt;
  const std::string copy(text);
  char* end = nullptr;
  const T value = ReadC<T>(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size()) return std::nullopt;
  if (!scan.special && (std::isinf(value) || (value == 0 && scan.nonZeroDigits))) return std::nullopt;
  return value;
}

// [SECTION] Writing

template <class T>
constexpr int kMaxDigits = std::is_same_v<T, float> ? 9 : 17;  // always enough to read back

// A finite non-negative value as d.ddd x 10^exponent, with no trailing zeros in `digits`.
struct Digits {
  std::string digits;
  int exponent = 0;
};

// Splits printf's "%.*e" form ("1.25e+05").
Digits Split(const char* text) {
  Digits d;
  const char* p = text;
  for (; *p && *p != 'e'; ++p)
    if (IsDigit(*p)) d.digits += *p;
  if (*p == 'e') {
    ++p;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    for (; IsDigit(*p); ++p) d.exponent = d.exponent * 10 + (*p - '0');
    if (negative) d.exponent = -d.exponent;
  }
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

std::string Scientific(const Digits& d) {
  std::string out(1, d.digits[0]);
  if (d.digits.size() > 1) out += '.' + d.digits.substr(1);
  out += d.exponent < 0 ? "e-" : "e+";
  const std::string power = std::to_string(d.exponent < 0 ? -d.exponent : d.exponent);
  if (power.size() < 2) out += '0';
  return out + power;
}

template <class T>
bool ReadsBack(const std::string& text, T value) {
  char* end = nullptr;
  return ReadC<T>(text.c_str(), &end) == value;
}

// The fewest significant digits that read back to `value`, and of those the closest. printf
// rounds correctly, so at each length only its rounding can read back; except just above a power
// of two, where the next value down is nearer than the next one up and the digits one step up
// may read back when printf's (below) do not.
template <class T>
Digits ShortestDigits(T value) {
  int exponent = 0;
  const bool powerOfTwo = std::frexp(value, &exponent) == static_cast<T>(0.5);
  CLocaleScope c;
  char buffer[48];
  for (int precision = 1; precision < kMaxDigits<T>; ++precision) {
    std::snprintf(buffer, sizeof buffer, "%.*e", precision - 1, static_cast<double>(value));
    if (ReadsBack(buffer, value)) return Split(buffer);
    if (!powerOfTwo) continue;
    Digits up = Split(buffer);
    up.digits.resize(static_cast<std::size_t>(precision), '0');
    std::size_t i = up.digits.size();
    while (i > 0 && up.digits[i - 1] == '9') up.digits[--i] = '0';
    if (i == 0) continue;  // all nines: the carry gives a shorter number, tried already
    ++up.digits[i - 1];
    if (ReadsBack(Scientific(up), value)) {
      while (up.digits.size() > 1 && up.digits.back() == '0') up.digits.pop_back();
      return up;
    }
  }
  std::snprintf(buffer, sizeof buffer, "%.*e", kMaxDigits<T> - 1, static_cast<double>(value));
  return Split(buffer);
}

// An integral value in full: its exact digits are the shortest and nearest plain form.
std::string Integral(double value) {
  CLocaleScope c;
  const int size = std::snprintf(nullptr, 0, "%.0f", value);
  std::string out(static_cast<std::size_t>(size) + 1, '\0');
  std::snprintf(out.data(), out.size(), "%.0f", value);
  out.resize(static_cast<std::size_t>(size));
  return out;
}

std::string Plain(const Digits& d) {
  if (d.exponent < 0) return "0." + std::string(static_cast<std::size_t>(-d.exponent - 1), '0') + d.digits;
  const auto whole = static_cast<std::size_t>(d.exponent) + 1;
  if (d.digits.size() <= whole) return d.digits + std::string(whole - d.digits.size(), '0');
  return d.digits.substr(0, whole) + '.' + d.digits.substr(whole);
}

const char* NonFinite(double value) {
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  return value < 0 ? "-inf" : "inf";
}

template <class T>
std::string WritePortable(T value, bool decimalOnly) {
  if (!std::isfinite(value)) return NonFinite(value);
  const std::string sign = std::signbit(value) ? "-" : "";
  const T magnitude = std::fabs(value);
  if (magnitude == 0) return sign + "0";
  const Digits digits = ShortestDigits(magnitude);
  std::string plain = std::trunc(magnitude) == magnitude ? Integral(static_cast<double>(magnitude)) : Plain(digits);
  if (decimalOnly) return sign + plain;
  std::string scientific = Scientific(digits);
  return sign + (plain.size() <= scientific.size() ? plain : scientific);  // a tie goes to the plain form
}

#if ENGINE_STD_FLOAT_CHARCONV
template <class T>
std::string WriteStd(T value, bool decimalOnly) {
  char buffer[512];  // the longest fixed form of a double is about 330 characters
  const std::to_chars_result r = decimalOnly
                                     ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed)
                                     : std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, r.ptr);
}

template <class T>
std::optional<T> ParseStd(std::string_view text) {
  T value{};
  const std::from_chars_result r = std::from_chars(text.data(), text.data() + text.size(), value);
  if (r.ec != std::errc{} || r.ptr != text.data() + text.size()) return std::nullopt;
  return value;
}
#endif

}  // namespace

// [SECTION] Portable versions

namespace portable {
std::string ShortestText(double value) { return WritePortable(value, false); }
std::string ShortestText(float value) { return WritePortable(value, false); }
std::string DecimalText(double value) { return WritePortable(value, true); }
std::string DecimalText(float value) { return WritePortable(value, true); }
std::optional<double> ParseDouble(std::string_view text) { return ParsePortable<double>(text); }
std::optional<float> ParseFloat(std::string_view text) { return ParsePortable<float>(text); }
}  // namespace portable

// [SECTION] The versions the code uses

#if ENGINE_STD_FLOAT_CHARCONV
std::string ShortestText(double value) { return WriteStd(value, false); }
std::string ShortestText(float value) { return WriteStd(value, false); }
std::string DecimalText(double value) { return WriteStd(value, true); }
std::string DecimalText(float value) { return WriteStd(value, true); }
std::optional<double> ParseDouble(std::string_view text) { return ParseStd<double>(text); }
std::optional<float> ParseFloat(std::string_view text) { return ParseStd<float>(text); }
#else
std::string ShortestText(double value) { return portable::ShortestText(value); }
std::string ShortestText(float value) { return portable::ShortestText(value); }
std::string DecimalText(double value) { return portable::DecimalText(value); }
std::string DecimalText(float value) { return portable::DecimalText(value); }
std::optional<double> ParseDouble(std::string_view text) { return portable::ParseDouble(text); }
std::optional<float> ParseFloat(std::string_view text) { return portable::ParseFloat(text); }
#endif

}  // namespace engine
