/*
 * Checks how floating-point numbers are turned into text and read back, in a shortest form and in
 * a form without exponents. Fixed tables run through both the plain functions and those in the
 * portable namespace, so the two must agree on known results. Large sets of repeatable random
 * input then compare the portable functions with the standard library where it has floating-point
 * <charconv>; elsewhere writing is checked by round trip alone. The last test switches the thread
 * to a locale with a decimal comma and expects the same texts.
 */
#include <gtest/gtest.h>
#include <locale.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <random>
#include <version>

#if defined(__SANITIZE_ADDRESS__)
#define STRAYBULLET_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The check sits in a nested #if because a preprocessor without __has_feature could not parse its
// call, even behind a defined() in the same condition.
#define STRAYBULLET_LEAK_CHECKED 1
#endif
#endif
#ifdef STRAYBULLET_LEAK_CHECKED
#include <sanitizer/lsan_interface.h>
#endif

#include "engine/NumberText.h"

namespace {
using namespace engine;

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
constexpr bool kStdCharconv = true;
// With chars_format::fixed and no precision, to_chars writes the fewest digits that read back,
// without an exponent. 512 characters are ample: the largest double takes 309 digits and the
// smallest ones need fewer than 340 characters. The result is not null-terminated, so r.ptr marks
// its end.
template <class T>
std::string StdText(T value, bool decimalOnly) {
  char buffer[512];
  auto r = decimalOnly ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed)
                       : std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, r.ptr);
}
template <class T>
std::optional<T> StdParse(std::string_view text) {
  T value{};
  auto r = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops quietly at the first character it can't use, so "1 " would give 1. Requiring
  // the end of the text turns such leftovers into a refusal.
  if (r.ec != std::errc{} || r.ptr != text.data() + text.size()) return std::nullopt;
  return value;
}
#else
constexpr bool kStdCharconv = false;
// Needed although it is not called when kStdCharconv is false: the callers use a plain if, so
// their branches are still compiled.
template <class T>
std::string StdText(T, bool) {
  return {};
}
template <class T>
std::optional<T> StdParse(std::string_view) {
  return std::nullopt;
}
#endif

// The same bits, so that -0 and the sign of a NaN count.
template <class T>
bool SameValue(std::optional<T> a, std::optional<T> b) {
  if (a.has_value() != b.has_value()) return false;
  if (!a) return true;
  // A NaN is unequal even to itself, so two NaNs count as the same when their signs match; their
  // payloads are not compared.
  if (std::isnan(*a)) return std::isnan(*b) && std::signbit(*a) == std::signbit(*b);
  // 0.0 == -0.0 is true, so the sign has to be compared separately.
  return *a == *b && std::signbit(*a) == std::signbit(*b);
}

// Copies the bits with memcpy, which is defined where a pointer cast would not be. A float takes
// the low 32 of the 64 bits.
template <class T>
T FromBits(std::uint64_t bits) {
  T value;
  if constexpr (sizeof(T) == 4) {
    const auto low = static_cast<std::uint32_t>(bits);
    std::memcpy(&value, &low, 4);
  } else {
    std::memcpy(&value, &bits, 8);
  }
  return value;
}

// Finite values over the whole range: random bit patterns, every power of two (where the digits
// one step up from printf's can be the shortest), small integers and short fractions.
template <class T>
std::vector<T> Samples() {
  std::vector<T> values;
  // The fixed seed gives the same samples on each run, so a failure can be repeated.
  std::mt19937_64 random(20240611);
  // Patterns that are infinite or NaN are dropped, about 1 in 2048 for double and 1 in 256 for
  // float, so slightly fewer than 20000 remain.
  for (int i = 0; i < 20000; ++i)
    if (T v = FromBits<T>(random()); std::isfinite(v)) values.push_back(v);
  // Starts at the smallest subnormal: for double -1021 - 53 = -1074, for float -125 - 24 = -149.
  // The upper bound is exclusive, so the last powers are 2^1023 and 2^127.
  for (int e = std::numeric_limits<T>::min_exponent - std::numeric_limits<T>::digits;
       e < std::numeric_limits<T>::max_exponent; ++e)
    values.push_back(std::ldexp(T(1), e));
  for (int i = 0; i < 2000; ++i) {
    // The random shift of 0 to 63 bits spreads the integers over all magnitudes; unshifted ones
    // would nearly all be huge.
    values.push_back(static_cast<T>(random() >> (random() % 64)));
    // Adding 1 keeps the divisor between 1 and 1000, never zero.
    values.push_back(static_cast<T>(random() % 100000) / static_cast<T>(1 + random() % 1000));
  }
  return values;
}

struct TextCase {
  double value;
  const char* shortest;
  // Null where the decimal form isn't checked by the table, mostly because it would run to
  // hundreds of digits.
  const char* decimal;
};

// The shortest form takes an exponent when that saves characters: 100000 has six, "1e+05" five,
// while 123456789 stays plain. The literal 9007199254740993 is 2^53 + 1, which a double can't
// hold, so it is stored and written as 9007199254740992.
TEST(NumberText, DoublesInBothFormsFromEitherImplementation) {
  const double kMinSubnormal = std::numeric_limits<double>::denorm_min();
  const TextCase cases[] = {
      {0.0, "0", "0"},
      {-0.0, "-0", "-0"},
      {0.5, "0.5", "0.5"},
      {2, "2", "2"},
      {-1.5, "-1.5", "-1.5"},
      {100000, "1e+05", "100000"},
      {123456789, "123456789", "123456789"},
      {1e-7, "1e-07", "0.0000001"},
      {0.001234, "0.001234", "0.001234"},
      {0.1 + 0.2, "0.30000000000000004", "0.30000000000000004"},
      {1e22, "1e+22", "10000000000000000000000"},
      {1e23, "1e+23", "99999999999999991611392"},  // integral values in full, as they are held
      {9007199254740993.0, "9007199254740992", "9007199254740992"},
      {std::ldexp(1.0, 60), "1152921504606846976", "1152921504606846976"},
      {std::ldexp(1.0, -1017), "7.120236347223045e-307", nullptr},  // one step above printf's digits
      {std::numeric_limits<double>::max(), "1.7976931348623157e+308", nullptr},
      {kMinSubnormal, "5e-324", nullptr},
      {std::numeric_limits<double>::infinity(), "inf", "inf"},
      {-std::numeric_limits<double>::infinity(), "-inf", "-inf"},
      {std::numeric_limits<double>::quiet_NaN(), "nan", "nan"},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.shortest);
    EXPECT_EQ(ShortestText(c.value), c.shortest);
    EXPECT_EQ(portable::ShortestText(c.value), c.shortest);
    if (!c.decimal) continue;
    EXPECT_EQ(DecimalText(c.value), c.decimal);
    EXPECT_EQ(portable::DecimalText(c.value), c.decimal);
  }
  // 5e-324 has its one digit in the 324th decimal place, hence 323 zeros before it.
  EXPECT_EQ(portable::DecimalText(kMinSubnormal), "0." + std::string(323, '0') + "5");
}

// A float must not be widened to double before writing: 0.3f would then come out as
// 0.30000001192092896. Near 123456789 floats are 8 apart, so the nearest one is 123456792.
TEST(NumberText, FloatsKeepTheirOwnShortestDigits) {
  const struct {
    float value;
    const char* shortest;
    const char* decimal;
  } cases[] = {
      {0.3f, "0.3", "0.3"},
      {0.25f, "0.25", "0.25"},
      {1.0f / 3, "0.33333334", "0.33333334"},
      {100000.0f, "1e+05", "100000"},
      {1e-7f, "1e-07", "0.0000001"},
      {1e10f, "1e+10", "10000000000"},
      {16777216.0f, "16777216", "16777216"},
      {123456789.0f, "123456792", "123456792"},  // integral: in full, as it is held
      {3.4028235e38f, "3.4028235e+38", "340282346638528859811704183484516925440"},
      {std::numeric_limits<float>::denorm_min(), "1e-45", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shortest);
    EXPECT_EQ(ShortestText(c.value), c.shortest);
    EXPECT_EQ(portable::ShortestText(c.value), c.shortest);
    if (!c.decimal) continue;
    EXPECT_EQ(DecimalText(c.value), c.decimal);
    EXPECT_EQ(portable::DecimalText(c.value), c.decimal);
  }
}

// Both forms must read back to the sample, the decimal one must hold no exponent, and both must
// equal the standard library's text where there is one. Samples holds finite values only, so "inf"
// and "nan" don't occur here.
template <class T>
void ExpectWritingAgrees(const char* type) {
  SCOPED_TRACE(type);
  int mismatches = 0;
  for (T v : Samples<T>()) {
    const std::string shortest = portable::ShortestText(v), decimal = portable::DecimalText(v);
    // Both forms read back to the value, in either implementation of reading.
    if constexpr (std::is_same_v<T, float>) {
      EXPECT_EQ(portable::ParseFloat(shortest), v) << shortest;
      EXPECT_EQ(portable::ParseFloat(decimal), v) << decimal;
    } else {
      EXPECT_EQ(portable::ParseDouble(shortest), v) << shortest;
      EXPECT_EQ(portable::ParseDouble(decimal), v) << decimal;
    }
    EXPECT_EQ(decimal.find_first_of("e"), std::string::npos) << decimal;
    if (kStdCharconv) {
      EXPECT_EQ(shortest, StdText(v, false));
      EXPECT_EQ(decimal, StdText(v, true));
    }
    // Ends the run soon after a failure, because one broken rule could otherwise report thousands
    // of samples.
    if (::testing::Test::HasFailure() && ++mismatches > 5) return;
  }
}

// Without floating-point <charconv> (libc++) only the round trip is checked.
TEST(NumberText, PortableWritingReadsBackAndMatchesTheStandardLibrary) {
  ExpectWritingAgrees<double>("double");
  ExpectWritingAgrees<float>("float");
}

// Shows the accepted grammar by example: a digit may be missing on one side of the point but not
// both, and a leading plus, spaces, hex and a comma are refused. Overflow and underflow give no
// value: 4.9e-324 is refused as a float, where it would become zero, while 0e999999 really is zero
// and passes. 3.4028235e38 still rounds to the largest float.
TEST(NumberText, ParsingTakesWholeNumbersOnly) {
  const double kInf = std::numeric_limits<double>::infinity();
  const struct {
    const char* text;
    std::optional<double> asDouble;
    std::optional<float> asFloat;
  } cases[] = {
      {"0.5", 0.5, 0.5f},
      {"-0", -0.0, -0.0f},
      {"1e5", 1e5, 1e5f},
      {"1E+05", 1e5, 1e5f},
      {".5", 0.5, 0.5f},
      {"5.", 5, 5},
      {"007", 7, 7},
      {"0.30000000000000004", 0.30000000000000004, 0.3f},
      {"inf", kInf, kInf},
      {"-Infinity", -kInf, -kInf},
      {"4.9e-324", std::numeric_limits<double>::denorm_min(), std::nullopt},  // zero as a float
      {"0e999999", 0, 0},
      {"3.4028235e38", 3.4028235e38, std::numeric_limits<float>::max()},
      {"3.4028236e38", 3.4028236e38, std::nullopt},  // past the float half-way to infinity
      {"1e39", 1e39, std::nullopt},
      {"1e400", std::nullopt, std::nullopt},
      {"1e-400", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
      {"-", std::nullopt, std::nullopt},
      {".", std::nullopt, std::nullopt},
      {"+1", std::nullopt, std::nullopt},
      {" 1", std::nullopt, std::nullopt},
      {"1 ", std::nullopt, std::nullopt},
      {"0x10", std::nullopt, std::nullopt},
      {"1,5", std::nullopt, std::nullopt},
      {"1e", std::nullopt, std::nullopt},
      {"1e+", std::nullopt, std::nullopt},
      {"e5", std::nullopt, std::nullopt},
      {"infinit", std::nullopt, std::nullopt},
      {"nan(x y)", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_TRUE(SameValue(ParseDouble(c.text), c.asDouble));
    EXPECT_TRUE(SameValue(portable::ParseDouble(c.text), c.asDouble));
    EXPECT_TRUE(SameValue(ParseFloat(c.text), c.asFloat));
    EXPECT_TRUE(SameValue(portable::ParseFloat(c.text), c.asFloat));
  }
  for (const char* text : {"nan", "NaN", "nan()", "nan(1_a)", "-nan"}) {
    SCOPED_TRACE(text);
    // Ends the test before the next lines dereference an empty result.
    ASSERT_TRUE(portable::ParseDouble(text).has_value());
    EXPECT_TRUE(std::isnan(*portable::ParseDouble(text)));
    EXPECT_EQ(std::signbit(*portable::ParseDouble(text)), text[0] == '-');
  }
}

TEST(NumberText, PortableParsingMatchesTheStandardLibraryOnNoise) {
  if (!kStdCharconv) GTEST_SKIP() << "no floating-point std::from_chars to compare with";
  std::mt19937 random(7);
  // The letters can spell inf, infinity and nan in either case, and the signs, point, exponent and
  // brackets make many texts almost valid, where two parsers are likeliest to differ.
  constexpr std::string_view kAlphabet = "0123456789.eE-+infatyINFATY()_ x";
  int mismatches = 0;
  for (int i = 0; i < 50000 && mismatches < 5; ++i) {
    std::string text;
    // Lengths run from 0 to 11, so the empty text is tried too, and "-infinity" with its nine
    // characters fits.
    for (int n = static_cast<int>(random() % 12); n > 0; --n) text += kAlphabet[random() % kAlphabet.size()];
    const bool same = SameValue(portable::ParseDouble(text), StdParse<double>(text)) &&
                      SameValue(portable::ParseFloat(text), StdParse<float>(text));
    EXPECT_TRUE(same) << '"' << text << '"';
    mismatches += same ? 0 : 1;
  }
}

// A locale that writes "0,5": an installed one, or one made for the test with localedef from the
// sources in Debian's `locales` package; null when neither is there.
locale_t CommaLocale() {
  // newlocale returns null for a locale that isn't installed, so the first one present is used.
  // The mask limits it to number formatting.
  for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "ru_RU.UTF-8"})
    if (locale_t l = newlocale(LC_NUMERIC_MASK, name, static_cast<locale_t>(0))) return l;
  // The process id keeps test processes running at the same time out of each other's folders.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("straybullet-locale-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string make = "localedef -i de_DE -f UTF-8 '" + (dir / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
  locale_t made = static_cast<locale_t>(0);
  // localedef can exit with an error status for mere warnings, so the written locale decides, not
  // the status; -1 means that no process could be started.
  if (std::system(make.c_str()) != -1 && std::filesystem::exists(dir / "de_DE.UTF-8")) {
    ::setenv("LOCPATH", dir.c_str(), 1);
    {
#ifdef STRAYBULLET_LEAK_CHECKED
      // glibc's newlocale keeps the list of folders it read from LOCPATH: a few bytes, not ours.
      __lsan::ScopedDisabler notOurs;
#endif
      made = newlocale(LC_NUMERIC_MASK, "de_DE.UTF-8", static_cast<locale_t>(0));
    }
    ::unsetenv("LOCPATH");
  }
  std::filesystem::remove_all(dir);  // a locale once loaded no longer needs its files
  return made;
}

// A thread whose locale writes "0,5" still writes and reads "0.5".
TEST(NumberText, TheThreadsLocaleDoesNotChangeTheForms) {
  const locale_t comma = CommaLocale();
  if (!comma) GTEST_SKIP() << "no locale with a decimal comma, and none could be made";
  // uselocale affects this thread alone, so other threads keep their number format.
  const locale_t previous = uselocale(comma);
  char check[16];
  // Proves that the C library now writes a comma. Without this, the checks below could pass with
  // the locale not in effect.
  std::snprintf(check, sizeof check, "%.1f", 0.5);
  EXPECT_STREQ(check, "0,5") << "the locale is in effect";
  EXPECT_EQ(portable::ShortestText(0.5), "0.5");
  EXPECT_EQ(portable::DecimalText(1e-7f), "0.0000001");
  EXPECT_EQ(portable::ShortestText(1234.5678), "1234.5678");
  EXPECT_EQ(portable::ParseDouble("0.5"), 0.5);
  EXPECT_EQ(portable::ParseDouble("0,5"), std::nullopt);
  EXPECT_EQ(ShortestText(0.25f), "0.25");
  EXPECT_EQ(ParseFloat("2.5"), 2.5f);
  // The old locale goes back first, because freeing one that is still in use is undefined.
  uselocale(previous);
  freelocale(comma);
}

}  // namespace
