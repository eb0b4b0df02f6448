// EnginePrefs on the engine's key/value store: the record bytes, restarts and damaged records.
#include <engine/Application.h>
#include <engine/Log.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <nlohmann/json.hpp>

#include "Interfaces/Language/LanguageType.h"
#include "Modules/Engine/EnginePrefs.h"
#include "prefs/PrefsFixture.h"

namespace tarsa {
namespace {

using testing::PrefsFixture;

// Ties the provider's lifetime to the engine's: prefs is dropped before its engine goes and made
// anew once the next one is up, both between boots and at the end of a test.
class EnginePrefsTest : public PrefsFixture {
 protected:
  // The old provider must go before the base class replaces the engine, and the new one can be
  // built only afterwards, because it works on the engine's store.
  void Boot(bool editor = false) override {
    prefs.reset();
    PrefsFixture::Boot(editor);
    prefs = std::make_unique<EnginePrefs>();
  }
  // A restart: a new provider on a new engine over the same data folder.
  void Restart() { Boot(); }
  // Same order as in Boot: the provider is released while the engine it uses is still there.
  void TearDown() override {
    prefs.reset();
    PrefsFixture::TearDown();
  }

  std::unique_ptr<EnginePrefs> prefs;
};

// [SECTION] Record bytes after each operation

TEST_F(EnginePrefsTest, RecordAfterEachOperation) {
  // The steps share one provider and each starts from what the previous one left, so they cannot
  // be reordered or run alone. For the setters, result says whether the call wrote the record.
  struct Step {
    const char* what;
    std::function<bool(EnginePrefs&)> operation;
    bool result;
    std::string record;  // "<absent>": no entry in the store
  };
  // The closing brace is left off so that later steps can append members. They appear in the order
  // in which the keys were first set.
  const std::string sound = R"({"sound":true)";
  const std::string name = R"("name":"0J/RgNC40LLQtdGCLCDDvA==")";
  // An unimportant write stays in memory, but the next important one writes the whole container:
  // "level":5 enters the record along with the volume. A float that moves by less than 1e-6 is no
  // change: 0.5000005 against 0.5 differs by 5e-7.
  const std::vector<Step> steps = {
      {"fresh read", [](EnginePrefs& p) { return p.GetBool("sound", false) || p.HasKey("sound"); }, false, "<absent>"},
      {"important bool", [](EnginePrefs& p) { return p.SetBool("sound", true, true); }, true, sound + "}"},
      {"same bool again", [](EnginePrefs& p) { return p.SetBool("sound", true, true); }, false, sound + "}"},
      {"important text", [](EnginePrefs& p) { return p.SetString("name", "Привет, ü", true); }, true,
       sound + "," + name + "}"},
      {"unimportant new int", [](EnginePrefs& p) { return p.SetInt("level", 5, false); }, false,
       sound + "," + name + "}"},
      {"important float", [](EnginePrefs& p) { return p.SetFloat("volume", 0.5f, true); }, true,
       sound + "," + name + R"(,"level":5,"volume":0.5})"},
      {"float within 1e-6", [](EnginePrefs& p) { return p.SetFloat("volume", 0.5000005f, true); }, false,
       sound + "," + name + R"(,"level":5,"volume":0.5})"},
      {"whole float", [](EnginePrefs& p) { return p.SetFloat("volume", 1.0f, true); }, true,
       sound + "," + name + R"(,"level":5,"volume":1.0})"},
      {"delete stays in memory",
       [](EnginePrefs& p) {
         // Gone from memory at once, while the record keeps "level" until the Save in the next
         // step.
         p.DeleteKey("level");
         return p.HasKey("level");
       },
       false, sound + "," + name + R"(,"level":5,"volume":1.0})"},
      {"save",
       [](EnginePrefs& p) {
         p.Save();
         return false;
       },
       false, sound + "," + name + R"(,"volume":1.0})"},
      {"unimportant bool then save", [](EnginePrefs& p) { return p.SetBool("muted", false, false); }, false,
       sound + "," + name + R"(,"volume":1.0})"},
      {"save adds it",
       [](EnginePrefs& p) {
         p.Save();
         return false;
       },
       false, sound + "," + name + R"(,"volume":1.0,"muted":false})"},
      {"delete all and save",
       [](EnginePrefs& p) {
         // After the save an emptied container is stored as "{}"; the entry itself is not removed.
         p.DeleteAll();
         p.Save();
         return p.HasKey("sound");
       },
       false, "{}"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    EXPECT_EQ(step.operation(*prefs), step.result);
    EXPECT_EQ(Record(), step.record);
  }
}

TEST_F(EnginePrefsTest, FloatsUseTheShortestFormThatReadsBackAndAlwaysLookFractional) {
  // A whole value keeps its ".0", since a bare 1 would read back as an integer. Large and tiny
  // values switch to an exponent, which JSON also reads as a float.
  const std::vector<std::pair<float, std::string>> cases = {
      {1.0f, "1.0"},
      {0.5f, "0.5"},
      {0.1f, "0.1"},
      {-0.0f, "-0.0"},
      {16777216.0f, "16777216.0"},
      {1e20f, "1e+20"},
      {1e-7f, "1e-07"},
      {3.4028235e38f, "3.4028235e+38"},
      {-2.75f, "-2.75"},
      {123456.79f, "123456.79"},
  };
  for (const auto& [value, text] : cases) {
    SCOPED_TRACE(text);
    // Empties the container so that "f" is new each time: the write then counts as a change
    // whatever the previous value was, and the record holds a single member.
    prefs->DeleteAll();
    ASSERT_TRUE(prefs->SetFloat("f", value, true));
    EXPECT_EQ(Record(), R"({"f":)" + text + "}");
  }
}

// [SECTION] Restarts

TEST_F(EnginePrefsTest, ImportantWritesSurviveARestartAndOthersDoNot) {
  EXPECT_TRUE(prefs->SetBool("sound", true, true));
  EXPECT_FALSE(prefs->SetInt("level", 5, false));
  EXPECT_EQ(prefs->GetInt("level", 0), 5);  // at once, from memory
  // Dropping the provider does not save, so the unimportant level is lost here.
  Restart();
  EXPECT_TRUE(prefs->GetBool("sound", false));
  EXPECT_FALSE(prefs->HasKey("level"));

  prefs->DeleteKey("sound");
  Restart();
  EXPECT_TRUE(prefs->HasKey("sound"));  // the removal never reached storage
}

TEST_F(EnginePrefsTest, AWholeNumberReadBackIsSixtyFourBitSoTheFirstSetIntRewrites) {
  // Written by hand with blanks: only a rewrite by the container makes it compact.
  engine->Store().SetString("json-data", R"({ "coins": 7, "sound": true, "name": "aGVsbG8=", "volume": 0.25 })");
  // Needed because the text was put into the store behind the provider's back; the new provider
  // picks it up.
  Restart();
  // Setting equal values of these three kinds is no change even after a reload. The blanks
  // surviving in the record prove that nothing was written.
  EXPECT_FALSE(prefs->SetBool("sound", true, true));
  EXPECT_FALSE(prefs->SetString("name", "hello", true));
  EXPECT_FALSE(prefs->SetFloat("volume", 0.25f, true));
  EXPECT_EQ(Record(), R"({ "coins": 7, "sound": true, "name": "aGVsbG8=", "volume": 0.25 })");

  // The parsed 7 is held as a 64-bit number and SetInt stores a 32-bit one, so the kinds differ
  // and the equal value still counts as a change. After this write the kinds match, and the same
  // call returns false.
  EXPECT_TRUE(prefs->SetInt("coins", 7, true));
  EXPECT_EQ(Record(), R"({"coins":7,"sound":true,"name":"aGVsbG8=","volume":0.25})");
  EXPECT_FALSE(prefs->SetInt("coins", 7, true));
  EXPECT_EQ(prefs->GetInt("coins", 0), 7);
}

TEST_F(EnginePrefsTest, FloatsComeBackWithinTolerance) {
  const std::vector<float> values = {0.1f, 3.14159265f, 1e-7f, 123456.789f, -42.4242f, 0.3333333f};
  for (std::size_t i = 0; i < values.size(); ++i) prefs->SetFloat("f" + std::to_string(i), values[i], true);
  Restart();
  for (std::size_t i = 0; i < values.size(); ++i) {
    // The default of -1 is far from every tested value, so a lost key cannot pass for a rounding
    // difference.
    const float back = prefs->GetFloat("f" + std::to_string(i), -1);
    EXPECT_NEAR(back, values[i], 1e-6) << i;
    EXPECT_EQ(back, values[i]) << i;  // the shortest form is exact for 32-bit values
    // Unlike whole numbers, a reloaded float has no first-time rewrite.
    EXPECT_FALSE(prefs->SetFloat("f" + std::to_string(i), values[i], true)) << i;
  }
}

// [SECTION] Containers

TEST_F(EnginePrefsTest, ItemKeepsOneObjectPerTagAndOtherTagsHaveTheirOwnRecord) {
  // "json-data" is the tag of the provider's own record, so this container and prefs share their
  // values, including those not yet saved.
  IPrefsContainer& fromItem = prefs->Item("json-data");
  fromItem.SetBool("sound", true, false);
  EXPECT_TRUE(prefs->GetBool("sound", false));
  EXPECT_EQ(&prefs->Item("json-data"), &fromItem);

  IPrefsContainer& other = prefs->Item("slot-2");
  EXPECT_NE(&other, &fromItem);
  EXPECT_FALSE(other.HasKey("sound"));
  EXPECT_TRUE(other.SetInt("score", 3, true));
  EXPECT_EQ(Record("slot-2"), R"({"score":3})");
  // The sound flag was set as unimportant, and the important write to "slot-2" saves just its own
  // container.
  EXPECT_EQ(Record(), "<absent>");
  Restart();
  EXPECT_EQ(prefs->Item("slot-2").GetInt("score", 0), 3);
}

// [SECTION] Keys

// Every write with a key that is not UTF-8, through the provider and through Item.
using KeyWrite = std::function<bool(IPrefsContainer&, const std::string&)>;
// Every entry writes as important, so a key that slipped through would show up in the stored
// record and not only in memory.
const std::pair<const char*, KeyWrite> kKeyWrites[] = {
    {"SetBool", [](IPrefsContainer& c, const std::string& k) { return c.SetBool(k, true, true); }},
    {"SetInt", [](IPrefsContainer& c, const std::string& k) { return c.SetInt(k, 1, true); }},
    {"SetFloat", [](IPrefsContainer& c, const std::string& k) { return c.SetFloat(k, 0.5f, true); }},
    {"SetString", [](IPrefsContainer& c, const std::string& k) { return c.SetString(k, "v", true); }},
    {"SetObject", [](IPrefsContainer& c, const std::string& k) { return c.SetObject(k, LanguageType::Turkish, true); }},
};

// The record's member names are UTF-8 text: keys differing only in bytes that are not UTF-8
// would both be written with U+FFFD and come back as one key.
TEST_F(EnginePrefsTest, AKeyThatIsNotUtf8IsRefusedAndChangesNothing) {
  ASSERT_TRUE(prefs->SetInt("ключ", 7, true)) << "UTF-8 beyond ASCII is a key like any other";
  const std::string record = Record();
  for (const auto& [name, write] : kKeyWrites)
    for (IPrefsContainer* container : {static_cast<IPrefsContainer*>(prefs.get()), &prefs->Item("slot-2")})
      for (const std::string key : {"a\xFF", "a\xFE", "\xC3", "\xED\xA0\x80"}) {
        // The keys cover two bytes that never occur in UTF-8, a two-byte sequence cut short, and
        // an encoded surrogate. HasKey then checks that the refusal came before memory was
        // touched.
        EXPECT_THROW(write(*container, key), std::invalid_argument) << name << " " << key;
        EXPECT_FALSE(container->HasKey(key)) << name;
      }
  EXPECT_EQ(Record(), record);
  EXPECT_EQ(Record("slot-2"), "<absent>");
  try {
    // An unimportant write is refused as well, so a bad key cannot wait in memory for a later
    // save. The message shows the offending byte as the visible escape \xFF.
    prefs->SetInt("coins\xFF", 1, false);
    ADD_FAILURE() << "accepted";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(),
                 R"(Prefs key "coins\xFF" is not valid UTF-8: keys are saved as JSON text and must be UTF-8.)");
  }
  Restart();
  EXPECT_EQ(prefs->GetInt("ключ", 0), 7);
}

// [SECTION] Texts and objects

TEST_F(EnginePrefsTest, TextsAndObjectsAreStoredAsBase64) {
  EXPECT_EQ(prefs->GetString("missing", "dflt"), "dflt");
  // An enum is stored by its number, without its type. That is why the same entry can be read
  // below as a LanguageType of value 37.
  EXPECT_TRUE(prefs->SetObject("lang", engine::SystemLanguage::Turkish, true));
  EXPECT_TRUE(prefs->SetObject("map", std::map<std::string, int>{{"a", 1}, {"b", 2}}, true));
  EXPECT_EQ(Record(), R"({"lang":"Mzc=","map":"eyJhIjoxLCJiIjoyfQ=="})");
  Restart();
  EXPECT_EQ(prefs->GetObject("lang", engine::SystemLanguage::English), engine::SystemLanguage::Turkish);
  EXPECT_EQ(prefs->GetObject("lang", LanguageType::English), static_cast<LanguageType>(37));
  EXPECT_EQ((prefs->GetObject("map", std::map<std::string, int>{})), (std::map<std::string, int>{{"a", 1}, {"b", 2}}));
  EXPECT_EQ(prefs->GetObject("absent", 12), 12);
}

TEST_F(EnginePrefsTest, AnEmptyTextLogsTheEncoderErrorAndReadsBackEmpty) {
  engine::LogCapture log;
  EXPECT_TRUE(prefs->SetString("empty", "", true));
  // The error is only logged: SetString still returns true and stores the key. An empty text is
  // therefore different from a missing key, which would read as "dflt".
  EXPECT_EQ(log.Lines(),
            (std::vector<engine::LogLine>{{engine::LogLevel::Error, "EncodeBase64: Input string is null or empty."}}));
  EXPECT_EQ(Record(), R"({"empty":""})");
  Restart();
  EXPECT_EQ(prefs->GetString("empty", "dflt"), "");
}

// [SECTION] Damaged records and unexpected kinds

TEST_F(EnginePrefsTest, ARecordThatIsNotJsonGivesDefaultsOneLogLineAndIsReplacedByTheFirstImportantWrite) {
  struct Case {
    const char* what;
    std::string record;
    std::size_t logLines;
  };
  // The deeply nested list must end in the ordinary log line and not exhaust the stack. A JSON
  // null and an empty record mean "nothing stored yet" and stay quiet.
  const std::vector<Case> cases = {
      {"not json", "sound=true;level=4", 1},
      {"truncated", R"({"sound":tr)", 1},
      {"a list", "[1,2,3]", 1},
      {"a number", "42", 1},
      {"invalid UTF-8", "{\"k\":\"\xC3\x28\"}", 1},
      {"nested beyond reason", std::string(100000, '[') + std::string(100000, ']'), 1},
      {"json null", "null", 0},
      {"empty", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine->Store().SetString("json-data", c.record);
    // Starts before the restart because the record is decoded by the new provider, and that is
    // where the line is expected.
    engine::LogCapture log;
    Restart();
    EXPECT_FALSE(prefs->GetBool("sound", false));
    EXPECT_EQ(prefs->GetInt("level", -1), -1);
    ASSERT_EQ(log.Lines().size(), c.logLines);
    if (c.logLines) {
      EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Info);
      EXPECT_TRUE(log.Lines()[0].text.starts_with("IsValidJSON catched an exception: ")) << log.Lines()[0].text;
      EXPECT_TRUE(log.Lines()[0].text.ends_with(" fallback for default.")) << log.Lines()[0].text;
    }
    EXPECT_FALSE(prefs->SetInt("level", 2, false));
    EXPECT_EQ(Record(), c.record);  // untouched until an important write
    EXPECT_TRUE(prefs->SetBool("sound", true, true));
    // The earlier unimportant level goes out together with the important flag, and nothing of the
    // damaged text is carried over.
    EXPECT_EQ(Record(), R"({"level":2,"sound":true})");
    prefs.reset();
    engine->Store().DeleteKey("json-data");
  }
}

TEST_F(EnginePrefsTest, AValueOfAnotherKindReadsAsTheDefaultOrItsStandardConversion) {
  engine->Store().SetString(
      "json-data",
      R"({"text":"abc","int":5,"flag":"TRUE","num":"2.5","half":2.5,"odd":3.5,"huge":18446744073709551615,)"
      R"("list":[1,{"x":null}],"nothing":null,"wide":4000000000,"yes":true,"neg":-1.5})");
  Restart();
  // Reads convert where the value allows it: "TRUE" gives true, "2.5" gives 2.5 and true gives 1.
  // Where it does not, the caller's default comes back without an exception.
  EXPECT_EQ(prefs->GetInt("text", 9), 9);
  // Texts are the exception to conversion: a stored 5 is not turned into "5".
  EXPECT_EQ(prefs->GetString("int", "d"), "d");
  EXPECT_EQ(prefs->GetString("text", "d"), "d");  // stored text that is not Base64
  EXPECT_EQ(prefs->GetString("yes", "d"), "d");
  EXPECT_TRUE(prefs->GetBool("flag", false));
  EXPECT_FLOAT_EQ(prefs->GetFloat("num", 0), 2.5f);
  EXPECT_EQ(prefs->GetInt("half", 0), 2);  // halves to even
  EXPECT_EQ(prefs->GetInt("odd", 0), 4);
  EXPECT_EQ(prefs->GetInt("neg", 0), -2);
  EXPECT_EQ(prefs->GetInt("huge", 3), 3);
  // 4000000000 is above the 32-bit limit of 2147483647, so GetInt gives the default, while
  // GetFloat on the next line can hold it.
  EXPECT_EQ(prefs->GetInt("wide", 3), 3);  // does not fit 32 bits
  EXPECT_FLOAT_EQ(prefs->GetFloat("wide", 0), 4e9f);
  EXPECT_EQ(prefs->GetInt("list", 4), 4);
  EXPECT_EQ(prefs->GetString("nothing", "x"), "x");
  EXPECT_EQ(prefs->GetInt("yes", 0), 1);
  EXPECT_TRUE(prefs->GetBool("int", false));
  EXPECT_EQ(prefs->GetObject("int", 1), 1);  // not Base64 text
  EXPECT_EQ(prefs->GetObject("text", 1), 1);
  // Gives the next two reads a text that decodes properly but is neither JSON nor a number, so
  // both fall back to 6.
  EXPECT_TRUE(prefs->SetString("s", "hello", true));
  EXPECT_EQ(prefs->GetObject("s", 6), 6);  // Base64, but not JSON
  EXPECT_EQ(prefs->GetInt("s", 6), 6);

  // A float over a text that does not read as a number is a change, not "close to zero".
  EXPECT_TRUE(prefs->SetFloat("text", 0.0f, true));

  // Values of kinds this module never writes go back unchanged.
  const std::string record = Record();
  // All twenty digits must survive; passing the number through a double would change the last
  // ones.
  EXPECT_NE(record.find(R"("huge":18446744073709551615)"), std::string::npos) << record;
  EXPECT_NE(record.find(R"("list":[1,{"x":null}])"), std::string::npos) << record;
  EXPECT_NE(record.find(R"("nothing":null)"), std::string::npos) << record;
  EXPECT_NE(record.find(R"("half":2.5)"), std::string::npos) << record;
}

}  // namespace
}  // namespace tarsa
