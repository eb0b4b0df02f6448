// Values from outside in error texts: cut short with their size, control characters and bytes
// that are not UTF-8 escaped, so that any value gives one short, whole line.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "EngineFixture.h"
#include "engine/Echo.h"
#include "engine/Registry.h"

namespace {
using namespace engine;

TEST(Echo, TextsAreEscapedAndCutWithTheirSize) {
  struct Case {
    const char* what;
    std::string text;
    std::string shown;
  };
  const std::string a200(kEchoMaxBytes, 'a');
  const Case cases[] = {
      {"plain", "Level1", "Level1"},
      {"a NUL and a newline", std::string("a\0b\nc", 5), "a\\u0000b\\nc"},
      {"not UTF-8: a stray byte, an overlong slash, a surrogate, a cut-off sequence",
       "\xff/\xc0\xaf/\xed\xa0\x80/\xe2\x82", "\\xff/\\xc0\\xaf/\\xed\\xa0\\x80/\\xe2\\x82"},
      {"UTF-8 is kept", "\xc3\xa9t\xc3\xa9 \xf0\x9f\x99\x82", "\xc3\xa9t\xc3\xa9 \xf0\x9f\x99\x82"},
      {"exactly the limit", a200, a200},
      {"one past it", a200 + "b", a200 + "... (201 bytes)"},
      {"64 MiB", std::string(64u << 20, 'x'), std::string(kEchoMaxBytes, 'x') + "... (64 MiB)"},
  };
  for (const Case& c : cases) EXPECT_EQ(EchoText(c.text), c.shown) << c.what;
}

TEST(Echo, JsonIsWrittenCompactlyAndCutWithTheNumberOfEntries) {
  EXPECT_EQ(EchoJson(Json::parse(R"({"a": [1, 2.5, true, null], "b": "x"})")), R"({"a":[1,2.5,true,null],"b":"x"})");
  Json many = Json::array();
  for (int i = 0; i < 100000; ++i) many.push_back(i);
  const std::string shown = EchoJson(many);
  EXPECT_LT(shown.size(), 2 * kEchoMaxBytes);
  EXPECT_TRUE(shown.starts_with("[0,1,2,")) << shown;
  EXPECT_TRUE(shown.ends_with("... (100000 entries)]")) << shown;
  // The JSON library's own dump() throws on these bytes; the echo shows them.
  EXPECT_EQ(EchoJson(Json(std::string("\xff\x00", 2))), "\"\\xff\\u0000\"");
}

class EchoedDataTest : public enginetest::EngineFixture {
 protected:
  std::string LoadError(const std::string& json) {
    Scene("Bad", json);
    if (!engine) Start();
    try {
      engine->LoadSceneNow("Bad");
      return "";
    } catch (const DataError& e) {
      return e.what();
    }
  }
};

// A 64 MiB text where a number belongs, and a field name with a NUL: each error is one short,
// whole line.
TEST_F(EchoedDataTest, AHugeValueOrANulInAFieldNameGivesAShortWholeError) {
  const std::string huge =
      LoadError(R"({"objects": [{"name": "A", "position": ")" + std::string(64u << 20, '7') + R"("}]})");
  EXPECT_LT(huge.size(), 1024u) << huge.substr(0, 2048);
  EXPECT_NE(huge.find("object 'A': field 'position': expected [x, y, z], got \"777"), std::string::npos) << huge;
  EXPECT_NE(huge.find("... (64 MiB)\""), std::string::npos) << huge;

  const std::string nul = LoadError(R"({"objects": [{"name": "A", "bad\u0000field": 1}]})");
  EXPECT_NE(nul.find("field 'bad\\u0000field': unknown object property"), std::string::npos) << nul;
  const std::string name = LoadError(R"({"objects": [{"name": ")" + std::string(100000, 'n') + R"(", "x": 1}]})");
  EXPECT_LT(name.size(), 1024u);
}

class Switch : public Component {
 public:
  void Set(bool) {}
  void Add(int) {}
};

// Bytes that are not UTF-8 in a named message's value are the operation's data error, like any
// other value it cannot take, not the JSON library's exception.
TEST_F(EchoedDataTest, ANamedMessageValueThatIsNotUtf8IsTheOperationsDataError) {
  ComponentRegistry::Instance().Register<Switch>("Switch").Method("Set", &Switch::Set).Method("Add", &Switch::Add);
  Scene("One", R"({"objects": [{"name": "Lamp", "components": [{"type": "Switch"}]}]})");
  Start();
  engine->LoadSceneNow("One");
  for (const char* operation : {"Set", "Add"}) {
    try {
      engine->SendMessage("Lamp", operation, std::string("\xff\xfe"));
      ADD_FAILURE() << operation << " took it";
    } catch (const DataError& e) {
      EXPECT_NE(std::string(e.what()).find("got \"\\xff\\xfe\""), std::string::npos) << e.what();
    }
  }
}

}  // namespace
