// The language module on the engine's system language, and the localization asset.
#include <engine/Resources.h>
#include <gtest/gtest.h>

#include "Modules/Core/EventAggregator.h"
#include "Modules/Core/Localization.h"
#include "Modules/Decoy/DecoyPlatform.h"
#include "Modules/Engine/EngineLanguage.h"
#include "Modules/Engine/EnginePrefs.h"
#include "prefs/PrefsFixture.h"

namespace tarsa {
namespace {

using engine::SystemLanguage;

// Tests which language the SDK reports as current, and the lookups in the localization asset. The
// language module chooses between a stored choice, the device language and, in the editor, the
// runtime settings; the fixture lets a test change each source and records what the module
// announces and logs. Boot can be called again inside a test to act as a restart: stored
// preferences survive it, while the bus and recorders start empty. The asset tests need no fixture
// and cover a small inline table and the game's real file.
template <class T>
class Recorder final : public ISubscriber<T> {
 public:
  void OnEvent(const T& e) override { seen.push_back(e); }
  std::vector<T> seen;
};

class LanguageTest : public testing::PrefsFixture {
 protected:
  void Boot(bool editor = false) override {
    // The modules of the previous run are released before the base class boots again, the language
    // module first because it was given the preferences.
    language.reset();
    prefs.reset();
    PrefsFixture::Boot(editor);
    bus = std::make_shared<EventAggregator>();
    announced = std::make_shared<Recorder<LanguageMasterEvent>>();
    log = std::make_shared<Recorder<LoggerSharedEvent>>();
    // Both recorders listen before the language module is created, so an announcement made during
    // creation would be caught too.
    bus->Subscribe<LanguageMasterEvent>(announced);
    bus->Subscribe<LoggerSharedEvent>(log);
    prefs = std::make_shared<EnginePrefs>();
    settings = std::make_shared<RuntimeSettings>();
    language = EngineLanguage::Create(bus, prefs, std::make_shared<DecoyPlatform>(), settings);
  }
  void TearDown() override {
    // Same order as in Boot, and all of it before the base class tears down its own part.
    language.reset();
    prefs.reset();
    bus.reset();
    PrefsFixture::TearDown();
  }
  // Changes the live engine, and the module follows without a new Boot because it asks for the
  // device language at each read.
  void SystemLanguageIs(SystemLanguage l) { engine->App().systemLanguage = l; }

  std::shared_ptr<EventAggregator> bus;
  std::shared_ptr<Recorder<LanguageMasterEvent>> announced;
  std::shared_ptr<Recorder<LoggerSharedEvent>> log;
  std::shared_ptr<EnginePrefs> prefs;
  std::shared_ptr<RuntimeSettings> settings;
  std::shared_ptr<EngineLanguage> language;
};

TEST_F(LanguageTest, WithNothingStoredTheDeviceLanguageIsCurrentAndNothingIsWritten) {
  EXPECT_EQ(language->LanguageKey(), "Unknown-language-current");
  SystemLanguageIs(SystemLanguage::German);
  EXPECT_EQ(language->Current(), LanguageType::German);
  // Only the plain Chinese value maps to Chinese. The simplified and traditional variants have no
  // match and give English, just as Dutch does.
  SystemLanguageIs(SystemLanguage::ChineseSimplified);
  EXPECT_EQ(language->Current(), LanguageType::English);
  SystemLanguageIs(SystemLanguage::ChineseTraditional);
  EXPECT_EQ(language->Current(), LanguageType::English);
  SystemLanguageIs(SystemLanguage::Chinese);
  EXPECT_EQ(language->Current(), LanguageType::Chinese);
  SystemLanguageIs(SystemLanguage::Dutch);
  EXPECT_EQ(language->Current(), LanguageType::English);
  // Reading the current language must not store it. A stored value would win from then on, and the
  // module would stop following the device.
  EXPECT_EQ(Record(), "<absent>");
  EXPECT_TRUE(announced->seen.empty());
}

TEST_F(LanguageTest, AChosenLanguageIsStoredInTheEngineNumberingAnnouncedAndWinsOverTheDevice) {
  SystemLanguageIs(SystemLanguage::German);
  language->SetCurrent(LanguageType::Turkish);
  // What is stored is the engine's number for Turkish, 37, not the SDK's own enum value.
  EXPECT_EQ(prefs->GetObject("Unknown-language-current", 0), 37);
  EXPECT_EQ(Record(), R"({"Unknown-language-current":"Mzc="})");
  ASSERT_EQ(announced->seen.size(), 1u);
  EXPECT_EQ(announced->seen[0].languageType, LanguageType::Turkish);
  ASSERT_EQ(log->seen.size(), 1u);
  EXPECT_EQ(log->seen[0], LoggerSharedEvent::CreateMessage("EngineLanguage", "Language set to Turkish."));
  // The device language changes after the choice, and again after the restart below; neither may
  // replace the stored Turkish.
  SystemLanguageIs(SystemLanguage::French);
  EXPECT_EQ(language->Current(), LanguageType::Turkish);

  Boot();
  SystemLanguageIs(SystemLanguage::Korean);
  EXPECT_EQ(language->Current(), LanguageType::Turkish);

  // Stored and announced again even when unchanged.
  language->SetCurrent(LanguageType::Turkish);
  // Boot replaced the recorder, so this 1 is the repeated choice alone; the first announcement
  // went to the old recorder.
  EXPECT_EQ(announced->seen.size(), 1u);
  language->SetCurrent(LanguageType::English);
  EXPECT_EQ(prefs->GetObject("Unknown-language-current", 0), 10);
}

TEST_F(LanguageTest, EveryLanguageMapsToTheEngineValueOfTheSameNameAndBack) {
  // The numbers are the storage format. Changing one would make choices already saved on a device
  // read back as another language.
  const std::pair<LanguageType, int> table[] = {
      {LanguageType::English, 10},   {LanguageType::Russian, 30},    {LanguageType::Japanese, 22},
      {LanguageType::Chinese, 6},    {LanguageType::Turkish, 37},    {LanguageType::Hindi, 42},
      {LanguageType::Korean, 23},    {LanguageType::Portuguese, 28}, {LanguageType::Indonesian, 20},
      {LanguageType::German, 15},    {LanguageType::Spanish, 34},    {LanguageType::Italian, 21},
      {LanguageType::Ukrainian, 38}, {LanguageType::Polish, 27},     {LanguageType::French, 14},
  };
  for (const auto& [sdk, number] : table) {
    SCOPED_TRACE(ToString(sdk));
    language->SetCurrent(sdk);
    // The default of -1 matches no number in the table, so a value that was not stored cannot pass
    // for a language.
    EXPECT_EQ(prefs->GetObject("Unknown-language-current", -1), number);
    EXPECT_EQ(language->Current(), sdk);
    // Checks the table itself: the engine's name for the number must equal the SDK's name for the
    // language.
    EXPECT_EQ(engine::LanguageName(static_cast<SystemLanguage>(number)), ToString(sdk));
  }
  // Values outside either enum fall back to English in both directions instead of failing.
  EXPECT_EQ(EngineLanguage::ToSystemLanguage(static_cast<LanguageType>(99)), SystemLanguage::English);
  EXPECT_EQ(EngineLanguage::FromSystemLanguage(static_cast<SystemLanguage>(999)), LanguageType::English);
}

TEST_F(LanguageTest, AStoredValueThatIsNotALanguageGivesEnglish) {
  // Written straight to the store and before Boot, so that the new preferences load it as an
  // existing record.
  engine->Store().SetString("json-data", R"({"Unknown-language-current":"bm90IGpzb24="})");  // "not json"
  Boot();
  // German tells the two fallbacks apart: a module that ignored the broken value and asked the
  // device would answer German, not English.
  SystemLanguageIs(SystemLanguage::German);
  EXPECT_EQ(language->Current(), LanguageType::English);  // the stored key wins; its zero value is no language
}

TEST_F(LanguageTest, InTheEditorTheRuntimeSettingsDecide) {
  Boot(/*editor=*/true);
  SystemLanguageIs(SystemLanguage::German);
  // Three sources now disagree, German on the device, Russian stored and Japanese in the settings,
  // so the answer shows which one decides.
  prefs->SetObject("Unknown-language-current", SystemLanguage::Russian, true);
  settings->LanguageType = LanguageType::Japanese;
  EXPECT_EQ(language->Current(), LanguageType::Japanese);
  // In the editor a choice goes to both places: the settings, which decide there, and the
  // preferences, under the engine's number 27.
  language->SetCurrent(LanguageType::Polish);
  EXPECT_EQ(settings->LanguageType, LanguageType::Polish);
  EXPECT_EQ(prefs->GetObject("Unknown-language-current", 0), 27);
}

TEST_F(LanguageTest, TheSdkConstructionAnnouncementAnnouncesTheCurrentLanguage) {
  SystemLanguageIs(SystemLanguage::Italian);
  // Same source but an error, so nothing is announced; only the success event below sets off the
  // announcement.
  bus->Publish(RootMasterEvent(EventSource::Constructor, EventType::Error));
  EXPECT_TRUE(announced->seen.empty());
  bus->Publish(RootMasterEvent::constructorSuccess);
  ASSERT_EQ(announced->seen.size(), 1u);
  EXPECT_EQ(announced->seen[0].languageType, LanguageType::Italian);
}

// [SECTION] Localization asset

TEST(Localization, LookupsByKeyLanguageAndFont) {
  // The table has a repeated key, a key that differs only in case, an empty German value and
  // languages left out, one for each lookup rule checked below.
  const engine::Json data = engine::Json::parse(R"({
    "kind": "Localization",
    "Fonts": {"baseFont": "base", "japaneseFont": "ja", "chineseFont": "zh", "koreanFont": "ko"},
    "Table": {"Texts": [
      {"Key": "Close", "englishValue": "Close", "german": "", "french": "Fermer"},
      {"Key": "Close", "englishValue": "second"},
      {"Key": "close", "englishValue": "lower"}
    ]}})");
  auto localization = Localization::FromJson(data, "Localization.json");
  const LocalizationTable& table = localization->Table;
  ASSERT_NE(table["Close"], nullptr);
  EXPECT_EQ(table.Get("Close", LanguageType::English), "Close");  // the first text with the key
  EXPECT_EQ(table.Get("Close", LanguageType::French), "Fermer");
  EXPECT_EQ(table.Get("Close", LanguageType::German), "");  // empty stays empty
  EXPECT_EQ(table.Get("close", LanguageType::English), "lower");
  // An unknown key gives a null pointer, which a caller has to check before using the text.
  EXPECT_EQ(table["Missing"], nullptr);
  // The value 15 still gives "Close", the text English has in this entry, rather than an empty
  // string or an error.
  EXPECT_EQ((*table["Close"])[static_cast<LanguageType>(15)], "Close");

  const LocalizationFonts& fonts = localization->Fonts;
  EXPECT_EQ(fonts[LanguageType::Japanese], "ja");
  EXPECT_EQ(fonts[LanguageType::Chinese], "zh");
  EXPECT_EQ(fonts[LanguageType::Korean], "ko");
  // Languages without a font of their own share the base font.
  for (LanguageType other : {LanguageType::English, LanguageType::Russian, LanguageType::Hindi, LanguageType::French})
    EXPECT_EQ(fonts.GetFontFromLanguage(other), "base");

  // This asset, whose text has a "dutch" field, is refused with a DataError instead of being
  // loaded with the field dropped.
  EXPECT_THROW(Localization::FromJson(engine::Json::parse(R"({"Table": {"Texts": [{"Key": "A", "dutch": "x"}]}})"),
                                      "Localization.json"),
               engine::DataError);
}

TEST(Localization, TheGameAssetHoldsEveryOverlayTextInEveryLanguage) {
  engine::Resources resources(std::string(STRAYBULLET_ASSETS_DIR) + "/Resources");
  auto localization = Localization::Load(resources, "TarsaSDK/Localization");
  ASSERT_NE(localization, nullptr);
  const char* keys[] = {"PauseStartsIn",
                        "AdStartsIn",
                        "Interstitial",
                        "Close",
                        "Rewarded",
                        "Success",
                        "Cancel",
                        "Purchase",
                        "PurchaseWithConsume",
                        "PurchaseWithoutConsume",
                        "PauseMessage",
                        "PauseTapContinueMessage",
                        "LoadingAds",
                        "WaitingPurchase",
                        "AdsNotReady",
                        "Continue",
                        "ReturnToGame",
                        "RewardedError",
                        "TakeReward"};
  for (const char* key : keys) {
    SCOPED_TRACE(key);
    const LocalizationText* text = localization->Table[key];
    // Stops the test at a missing key, because the loop below dereferences the pointer.
    ASSERT_NE(text, nullptr);
    // Walks the enum's own table, so a language added to the enum needs a text for each of these
    // keys before the test passes again.
    for (const auto& entry : EnumTable<LanguageType>()) {
      const std::string& value = text->GetStringFromLanguage(entry.value);
      EXPECT_FALSE(value.empty()) << entry.name;
      // PauseStartsIn and AdStartsIn are countdown templates: the marker is where the seconds go,
      // and a text without it would show no number.
      if (std::string_view(key).ends_with("StartsIn")) {
        EXPECT_NE(value.find("[...]"), std::string::npos) << entry.name;
      }
    }
  }
  EXPECT_EQ(localization->Fonts.baseFont, "DejaVu Sans");
  EXPECT_NE(localization->Fonts.japaneseFont.find("DroidSansFallback"), std::string::npos);
  EXPECT_EQ(localization->Fonts.chineseFont, localization->Fonts.japaneseFont);
  EXPECT_NE(localization->Fonts.koreanFont.find("NanumGothic"), std::string::npos);
}

}  // namespace
}  // namespace tarsa
