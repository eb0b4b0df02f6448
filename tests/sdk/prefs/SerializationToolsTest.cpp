// Base64, UTF-8 repair, the JSON validity check and the signature time stamp.
#include <engine/Log.h>
#include <gtest/gtest.h>

#include "Modules/Common/SerializationTools.h"
#include "Modules/Common/SignatureExtensions.h"

namespace tarsa {
namespace {

// Decoding yields repaired text, not raw bytes, so the expected value goes through ToValidUtf8.
// The bytes FB FF BF split into the six-bit values 62, 63, 62, 63 and encode as "+/+/", but decode
// to replacement characters.
TEST(SerializationTools, Base64FollowsTheStandardAlphabetAndPadding) {
  // RFC 4648 section 10, plus bytes that need '+' and '/'.
  const std::vector<std::pair<std::string, std::string>> vectors = {
      {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},          {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"\xFB\xFF\xBF", "+/+/"}, {"Привет", "0J/RgNC40LLQtdGC"},
  };
  for (const auto& [text, base64] : vectors) {
    EXPECT_EQ(SerializationTools::EncodeBase64(text), base64);
    EXPECT_EQ(SerializationTools::TryDecodeBase64(base64), SerializationTools::ToValidUtf8(text));
  }
  // In turn: length not a multiple of four, too much padding, a character outside the alphabet,
  // padding in mid-text twice, and the URL-safe alphabet.
  for (const char* bad : {"Zg=", "Z===", "Zm9v!A==", "Zg==Zg==", "Zm=v", "-_8="})
    EXPECT_EQ(SerializationTools::TryDecodeBase64(bad), std::nullopt) << bad;
  EXPECT_THROW(SerializationTools::DecodeBase64("abc"), FormatError);
}

TEST(SerializationTools, IllFormedUtf8BecomesTheReplacementCharacter) {
  const std::string fffd = "\xEF\xBF\xBD";
  EXPECT_EQ(SerializationTools::ToValidUtf8("ok \xC3\xBC"), "ok \xC3\xBC");
  // The literal is split because a hex escape takes in every hex digit that follows, and 'b' is
  // one.
  EXPECT_EQ(SerializationTools::ToValidUtf8("a\xFF"
                                            "b"),
            "a" + fffd + "b");
  EXPECT_EQ(SerializationTools::ToValidUtf8("\xE2\x82"), fffd);                    // truncated: one maximal part
  // A0 may not follow ED, so no byte here begins a valid prefix longer than itself and each one is
  // replaced separately.
  EXPECT_EQ(SerializationTools::ToValidUtf8("\xED\xA0\x80"), fffd + fffd + fffd);  // surrogate
  EXPECT_EQ(SerializationTools::ToValidUtf8("\xC0\xAF"), fffd + fffd);             // overlong
}

// A value equal to the type's default counts as invalid, so "0" fails for int although it parses,
// while "{}" passes for a dictionary. Just the text that cannot be parsed adds a log line.
TEST(SerializationTools, IsValidJsonRefusesEmptyNullDefaultsAndLogsOnlyParseFailures) {
  engine::LogCapture log;
  EXPECT_FALSE(SerializationTools::IsValidJSON<int>(""));
  EXPECT_FALSE(SerializationTools::IsValidJSON<int>("null"));
  EXPECT_FALSE(SerializationTools::IsValidJSON<int>("0"));
  EXPECT_TRUE(SerializationTools::IsValidJSON<int>("7"));
  EXPECT_TRUE(SerializationTools::IsValidJSON<PrefsDictionary>("{}"));
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_FALSE(SerializationTools::IsValidJSON<int>("{oops"));
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(log.Lines()[0].text.starts_with("IsValidJSON catched an exception: "));

  // Unparsable text gives a default-constructed value instead of an exception.
  EXPECT_EQ(SerializationTools::DecodeJSON<std::vector<std::string>>("nope"), std::vector<std::string>{});
  EXPECT_EQ(SerializationTools::DecodeJSON<std::vector<std::string>>(R"(["a","b"])"),
            (std::vector<std::string>{"a", "b"}));
}

TEST(SerializationTools, KeysAndTextsAreEscapedAndRepairedSoTheRecordAlwaysParses) {
  PrefsDictionary map;
  map.Put("quote\"back\\slash\nnl\x01", std::string("bad \xFF byte"));
  // JSON has no NaN, so the value is written as null. The count of 2 after decoding shows that the
  // entry survives.
  map.Put("nan", std::numeric_limits<float>::quiet_NaN());
  const std::string json = SerializationTools::EncodeJSON(map);
  EXPECT_EQ(json, "{\"quote\\\"back\\\\slash\\nnl\\u0001\":\"bad \xEF\xBF\xBD byte\",\"nan\":null}");
  EXPECT_EQ(SerializationTools::DecodeJSON<PrefsDictionary>(json).Count(), 2u);
}

TEST(SignatureExtensions, FormatsTwoDigitFieldsAndMilliseconds) {
  std::tm local{};
  // Years count from 1900 and months from 0, so 124 and 2 become 24 and 03 in the signature.
  local.tm_year = 124;
  local.tm_mon = 2;
  local.tm_mday = 5;
  local.tm_hour = 14;
  local.tm_min = 7;
  local.tm_sec = 9;
  // Lets mktime work out daylight saving. The time is built from local fields, so the expected
  // text holds in any time zone as long as ToSignature formats local time.
  local.tm_isdst = -1;
  const auto when = std::chrono::system_clock::from_time_t(std::mktime(&local)) + std::chrono::milliseconds(42);
  EXPECT_EQ(SignatureExtensions::ToSignature(when), "24:03:05:14:07:09:042");
}

}  // namespace
}  // namespace tarsa
