// Settings records, platform mapping lookup and loading from JSON.
#include <engine/Resources.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <utility>

#include "CoreInterfaces/Errors.h"
#include "Modules/Core/BuildPipeline/BootstrapSettings.h"
#include "Modules/Core/BuildPipeline/PlatformMapping.h"
#include "Modules/Core/RuntimeAssets.h"
#include "Modules/Core/RuntimeSettings.h"
#include "Modules/Core/SettingsReader.h"

namespace tarsa {
namespace {

// These tests pin down three things about the settings records: the values a fresh record starts
// with, how a platform type is resolved to a mapping, and how JSON becomes either a record or a
// DataError that names file and field. Most loading tests parse a JSON string in memory and pass a
// file name that serves only for the message. The SettingsFiles fixture writes real files under a
// temporary folder and reads them through engine::Resources, which also covers lookup by resource
// path and one record naming another. The helper here sets just the type and the ads provider, so
// the ads provider works as a label telling which profile a lookup returned.
PlatformMapping Mapping(PlatformType type, AdsProvider ads = AdsProvider::None) {
  PlatformMapping::Fields f;
  f.platformType = type;
  f.adsProvider = ads;
  return PlatformMapping(f);
}

// [SECTION] Defaults

TEST(RuntimeSettings, FreshRecordHasTheAuthoringDefaults) {
  const RuntimeSettings s;
  EXPECT_TRUE(s.PausePopupAfterCountdown);
  EXPECT_TRUE(s.EditorLogger);
  EXPECT_FALSE(s.DebugMode);
  EXPECT_EQ(s.WebLogoType, WebLogoType::ThreeJs);
  EXPECT_EQ(s.DecompressionFallbackType, DecompressionFallbackType::Automatic);
  EXPECT_EQ(s.LanguageType, LanguageType::English);
  // The tag list is the exception among the text defaults: it starts with one entry, while the
  // keys and ids below start empty.
  EXPECT_EQ(s.PrefsContainerTags, std::vector<std::string>{"json-data"});
  // Every key and id is empty, not absent: modules concatenate and compare them freely.
  for (const std::string* key :
       {&s.YandexGameId, &s.YandexBannerId, &s.YandexInterstitialDesktopId, &s.YandexInterstitialMobileId,
        &s.YandexRewardedDesktopId, &s.YandexRewardedMobileId, &s.GameDistributionId, &s.AppodealAndroidAppKey,
        &s.AppodealIOSAppKey, &s.IronSourceAppKey, &s.AdMobAndroidBannerId, &s.AdMobIPhoneBannerId,
        &s.AdMobAndroidInterstitialId, &s.AdMobIPhoneInterstitialId, &s.AdMobAndroidRewardedId,
        &s.AdMobIPhoneRewardedId, &s.WebBuildsFolder, &s.WebBuildsName})
    EXPECT_EQ(*key, "");
}

TEST(PlatformMapping, FreshMappingHoldsValueZeroEverywhere) {
  const PlatformMapping m;
  // The providers are different enum types, so each is cast to int to let one loop check them. A
  // provider added to the mapping has to be added here by hand to be covered.
  const int values[] = {int(m.PlatformType()),
                        int(m.AdsProvider()),
                        int(m.AudioProvider()),
                        int(m.FlagsProvider()),
                        int(m.LanguageProvider()),
                        int(m.PaymentsProvider()),
                        int(m.PlatformProvider()),
                        int(m.PlayerProvider()),
                        int(m.PrefsProvider()),
                        int(m.SocialsProvider()),
                        int(m.GameReadyProvider()),
                        int(m.EventsReporterProvider()),
                        int(m.GameplayReporterProvider()),
                        int(m.DeviceInfoProvider()),
                        int(m.DeviceCursorProvider()),
                        int(m.DeviceBrowserProvider()),
                        int(m.AddressablesProvider()),
                        int(m.TimeScaleProvider()),
                        int(m.DateTimeProvider()),
                        int(m.LoggerProvider()),
                        int(m.PauseEventsProvider()),
                        int(m.OverlayMode())};
  for (int v : values) EXPECT_EQ(v, 0);
  // The loop proves the number is zero; this line also ties zero to the name None, so reordering
  // the enum would be noticed.
  EXPECT_EQ(m.LoggerProvider(), LoggerProvider::None);
  // The wrapper script is optional, and a fresh mapping has none at all, which is different from
  // holding an empty text.
  EXPECT_FALSE(m.WrapperScript().has_value());
  EXPECT_FALSE(m.DecompressionFallback());
}

// [SECTION] Mapping lookup

TEST(RuntimeAssets, LookupTakesTheFirstMatchAndFallsBackToTheFirstProfile) {
  std::vector<PlatformMapping> profiles;
  // The two Android profiles differ in their ads provider, so the result shows which one was
  // taken: AdMob for index 0, Appodeal for index 2.
  profiles.push_back(Mapping(PlatformType::Android_Generic, AdsProvider::AdMob));
  profiles.push_back(Mapping(PlatformType::Web_Generic, AdsProvider::YandexGames));
  profiles.push_back(Mapping(PlatformType::Android_Generic, AdsProvider::Appodeal));
  RuntimeAssets assets(std::move(profiles));

  // Two profiles of one type: the earlier one wins.
  EXPECT_EQ(assets.GetPlatformMapping(PlatformType::Android_Generic).AdsProvider(), AdsProvider::AdMob);
  EXPECT_EQ(assets.GetPlatformMapping(PlatformType::Web_Generic).AdsProvider(), AdsProvider::YandexGames);
  // No profile of the type: the first of the list, whatever its type.
  EXPECT_EQ(&assets.GetPlatformMapping(PlatformType::IOS_Generic),
            &assets.GetPlatformMapping(PlatformType::Android_Generic));
}

TEST(RuntimeAssets, OverridesAreSeenByEveryLaterLookup) {
  std::vector<PlatformMapping> profiles;
  profiles.push_back(Mapping(PlatformType::Web_Generic));
  // Android is deliberately second. If the lookup missed and fell back to the first profile, the
  // overrides below would land on the Web mapping and the last check would fail.
  profiles.push_back(Mapping(PlatformType::Android_Generic));
  auto assets = std::make_shared<RuntimeAssets>(std::move(profiles));
  BootstrapSettings bootstrap;
  // Bootstrap and test share one assets object, so a change made through the bootstrap can be
  // looked up directly in the assets afterwards.
  bootstrap.RuntimeAssets = assets;

  // The result must be held by reference, because the overrides have to reach the stored profile.
  IPlatformMapping& mapping = bootstrap.GetPlatformMapping(PlatformType::Android_Generic);
  mapping.OverrideAds(AdsProvider::Appodeal);
  mapping.OverridePayments(PaymentsProvider::RuStore);
  mapping.OverrideEventsReporter(EventsReporterProvider::Firebase);

  const IPlatformMapping& again = assets->GetPlatformMapping(PlatformType::Android_Generic);
  EXPECT_EQ(again.AdsProvider(), AdsProvider::Appodeal);
  EXPECT_EQ(again.PaymentsProvider(), PaymentsProvider::RuStore);
  EXPECT_EQ(again.EventsReporterProvider(), EventsReporterProvider::Firebase);
  // Only the overridden mapping changed.
  EXPECT_EQ(assets->GetPlatformMapping(PlatformType::Web_Generic).AdsProvider(), AdsProvider::None);
}

// There are two separate failures: with an empty profile list there is no first entry to fall back
// to, which gives out_of_range, while a bootstrap without an assets record raises
// MissingObjectError before any list can be searched.
TEST(RuntimeAssets, LookupFailures) {
  RuntimeAssets empty;
  EXPECT_THROW(empty.GetPlatformMapping(PlatformType::Android_Generic), std::out_of_range);

  BootstrapSettings noAssets;
  EXPECT_THROW(noAssets.GetPlatformMapping(PlatformType::Android_Generic), MissingObjectError);
  EXPECT_THROW(noAssets.GetActiveMapping(), MissingObjectError);
}

TEST(BootstrapSettings, ActiveMappingFollowsRuntimePlatform) {
  std::vector<PlatformMapping> profiles;
  profiles.push_back(Mapping(PlatformType::Android_Generic, AdsProvider::AdMob));
  // The wanted profile is second, so a lookup that ignored RuntimePlatform and took the first
  // entry would return AdMob and fail.
  profiles.push_back(Mapping(PlatformType::Web_YandexGames, AdsProvider::YandexGames));
  BootstrapSettings bootstrap;
  bootstrap.RuntimeAssets = std::make_shared<RuntimeAssets>(std::move(profiles));
  bootstrap.RuntimePlatform = PlatformType::Web_YandexGames;
  EXPECT_EQ(bootstrap.GetActiveMapping().AdsProvider(), AdsProvider::YandexGames);
}

// [SECTION] Loading

TEST(RuntimeSettings, ReadsEveryKindOfField) {
  // The record holds an enum by value name, a boolean, a whole number, a list of texts and a plain
  // text. Where the defaults are checked above, the values here differ from them, so a field that
  // was silently skipped would show up.
  const auto data = engine::Json::parse(R"({
    "kind": "RuntimeSettings",
    "RotationLock": "PortraitOnly", "EditorLogger": false, "MobileAspectRatioX": 9,
    "LanguageType": "Turkish", "EditorDeviceType": "Mobile_Android", "WebLogoType": "None",
    "PrefsContainerTags": ["json-data", "extra"], "AppodealAndroidAppKey": "key-1"
  })");
  const RuntimeSettings s = RuntimeSettings::FromJson(data, "RuntimeSettings.json");
  EXPECT_EQ(s.RotationLock, RotationLockType::PortraitOnly);
  EXPECT_FALSE(s.EditorLogger);
  EXPECT_EQ(s.MobileAspectRatioX, 9);
  EXPECT_EQ(s.LanguageType, LanguageType::Turkish);
  EXPECT_EQ(s.EditorDeviceType, DeviceType::Mobile_Android);
  EXPECT_EQ(s.WebLogoType, WebLogoType::None);
  EXPECT_EQ(s.PrefsContainerTags, (std::vector<std::string>{"json-data", "extra"}));
  EXPECT_EQ(s.AppodealAndroidAppKey, "key-1");
  EXPECT_TRUE(s.PausePopupAfterCountdown) << "a field left out keeps its default";
}

// Every malformed record is refused with the file and the field in the message.
TEST(RuntimeSettings, MalformedFieldsNameFileAndField) {
  // The expected text is only the start of the message; whatever follows it is not checked.
  struct Case {
    const char* json;
    const char* expected;
  };
  // The numeric cases sit where a careless conversion would go wrong: 1.5 would be cut to 1,
  // 4294967296 is 2^32 and would wrap to 0 in 32 bits, and -2147483649 is one below the smallest
  // 32-bit value. List positions count from zero, so [1] is the second tag.
  const Case cases[] = {
      {R"({"WebLogoType": "Three"})", "RS.json: field 'WebLogoType': unknown value 'Three'"},
      {R"({"WebLogoType": 1})", "RS.json: field 'WebLogoType': expected a value name, got 1"},
      {R"({"EditorLogger": "yes"})", "RS.json: field 'EditorLogger': expected true or false"},
      {R"({"MobileAspectRatioX": 1.5})", "RS.json: field 'MobileAspectRatioX': expected a whole number"},
      {R"({"MobileAspectRatioX": 4294967296})", "RS.json: field 'MobileAspectRatioX': number out of 32-bit range"},
      {R"({"MobileAspectRatioX": -2147483649})", "RS.json: field 'MobileAspectRatioX': number out of 32-bit range"},
      {R"({"PrefsContainerTags": ["a", 2]})", "RS.json: field 'PrefsContainerTags[1]': expected a text"},
      {R"({"EditorLoger": true})", "RS.json: field 'EditorLoger': unknown field"},
      {R"([1, 2])", "RS.json: expected an object"},
  };
  for (const auto& c : cases) {
    try {
      RuntimeSettings::FromJson(engine::Json::parse(c.json), "RS.json");
      // This is reached only if nothing was thrown. ADD_FAILURE records the failure without
      // leaving the test, so the remaining cases still run.
      ADD_FAILURE() << "accepted " << c.json;
    } catch (const engine::DataError& e) {
      // A reverse search limited to position 0 returns 0 only when the message begins with the
      // expected text, so this is a starts-with test.
      EXPECT_EQ(std::string(e.what()).rfind(c.expected, 0), 0u) << e.what();
    }
  }
}

// Application keys are secrets: the message names the field and what kind of value it holds,
// never the value.
TEST(RuntimeSettings, AMalformedApplicationKeyIsNotShown) {
  const std::string secret = "sk-live-4f1c";
  // Each value is paired with the words the message must use for its kind. The text is wrapped in
  // a list and in an object because a plain text would be accepted as a valid key.
  const std::pair<engine::Json, const char*> values[] = {
      {engine::Json::array({secret}), "a list"},
      {engine::Json::object({{"value", secret}}), "an object"},
      {engine::Json(4242), "a number"},
      {engine::Json(true), "true or false"},
  };
  // The fixed count stops the loops below from passing on an empty table, and it has to be changed
  // when a key is added.
  ASSERT_EQ(RuntimeSettings::ApplicationKeys().size(), 3u);
  for (const auto& key : RuntimeSettings::ApplicationKeys())
    for (const auto& [value, kind] : values) {
      try {
        RuntimeSettings::FromJson(engine::Json{{key.field, value}}, "RS.json");
        ADD_FAILURE() << key.field << " accepted " << value.dump();
      } catch (const engine::DataError& e) {
        // The whole message is compared, not just its start, so a value appended anywhere would
        // fail the test.
        EXPECT_EQ(std::string(e.what()), "RS.json: field '" + std::string(key.field) + "': expected a text, got " +
                                             kind + " (value not shown)");
      }
    }
  // The table and the record agree: each key is read into its own field.
  for (const auto& key : RuntimeSettings::ApplicationKeys()) {
    // The key's environment name is used here simply as a text to store in the field and read
    // back.
    const RuntimeSettings s = RuntimeSettings::FromJson(engine::Json{{key.field, key.environment}}, "RS.json");
    // The member is a pointer to a field of RuntimeSettings, so this reads whichever field the
    // table entry points at. An entry pointing at the wrong field would find that field's default
    // instead.
    EXPECT_EQ(s.*key.member, key.environment);
  }
}

TEST(RuntimeAssets, TemplateAndLocalizationFieldsAreRefusedLikeAnyUnknownField) {
  // The bootstrap builds the default templates and loads the localization table on its own.
  for (const char* field :
       {"DefaultPauseTemplate", "DefaultProductsTemplate", "DefaultRewardsTemplate", "Localization"})
    for (const engine::Json& value : {engine::Json::object(), engine::Json("TarsaSDK/Localization")}) {
      try {
        // Each field is tried with an object and with a text, so the refusal has to come from the
        // field's name and not from the shape of its value.
        RuntimeAssets::FromJson(engine::Json{{"kind", "RuntimeAssets"}, {field, value}}, "Assets.json");
        ADD_FAILURE() << "accepted " << field;
      } catch (const engine::DataError& e) {
        EXPECT_EQ(std::string(e.what()), "Assets.json: field '" + std::string(field) + "': unknown field");
      }
    }
}

TEST(RuntimeAssets, ProfileErrorsNameTheListEntry) {
  // The first profile is valid, so the error must point at index 1. The bad name differs from
  // Appodeal only in one capital letter, which shows that value names are matched
  // case-sensitively.
  const auto data = engine::Json::parse(R"({"platformProfiles": [
    {"PlatformType": "Web_Generic"}, {"PlatformType": "Android_Generic", "AdsProvider": "AppoDeal"}]})");
  try {
    RuntimeAssets::FromJson(data, "Assets.json");
    FAIL() << "accepted an unknown provider name";
  } catch (const engine::DataError& e) {
    EXPECT_NE(
        std::string(e.what()).find("Assets.json: field 'platformProfiles[1].AdsProvider': unknown value 'AppoDeal'"),
        std::string::npos)
        << e.what();
  }
}

// Bootstrap settings and the assets record they name, read through the engine's resources.
class SettingsFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the folder name, so tests of this fixture do not read each
    // other's files.
    root_ = std::filesystem::temp_directory_path() /
            ("tarsa-settings-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The subfolder must exist before Write runs, because an ofstream does not create folders and
    // would fail without throwing.
    std::filesystem::create_directories(root_ / "TarsaSDK");
  }
  void TearDown() override { std::filesystem::remove_all(root_); }
  // The path is given the way a resource path is, without the .json ending. The stream is a
  // temporary, so the file is flushed and closed by the end of the statement and is complete
  // before anything loads it.
  void Write(const std::string& path, const std::string& text) { std::ofstream(root_ / (path + ".json")) << text; }
  engine::Resources Resources() { return engine::Resources(root_.string()); }

  std::filesystem::path root_;
};

TEST_F(SettingsFiles, BootstrapLoadsItsAssetsRecordByPath) {
  // The RuntimeAssets value is a resource path and not a nested record; loading the bootstrap has
  // to follow it to the second file.
  Write("TarsaSDK/BootstrapSettings", R"({"kind": "BootstrapSettings", "RuntimePlatform": "Android_Generic",
    "RuntimeAssets": "TarsaSDK/RuntimeAssets", "AndroidAdsProvider": "Appodeal", "AndroidPaymentsProvider": "RuStore"})");
  // A null WrapperScript is accepted, and the Web profile in front leaves its logger unset, so
  // finding the Engine logger proves that the Android entry was matched.
  Write("TarsaSDK/RuntimeAssets", R"({"kind": "RuntimeAssets", "platformProfiles": [
    {"PlatformType": "Web_Generic"},
    {"PlatformType": "Android_Generic", "LoggerProvider": "Engine", "WrapperScript": null}],
    "MessageStyle": {"fontSize": 40, "alignment": "UpperLeft", "textColor": [1, 0, 0]}})");
  auto resources = Resources();
  auto bootstrap = BootstrapSettings::Load(resources, "TarsaSDK/BootstrapSettings");
  ASSERT_TRUE(bootstrap);
  EXPECT_EQ(bootstrap->AndroidAdsProvider, AndroidAdsProvider::Appodeal);
  EXPECT_EQ(bootstrap->AndroidPaymentsProvider, AndroidPaymentsProvider::RuStore);
  EXPECT_EQ(bootstrap->GetActiveMapping().LoggerProvider(), LoggerProvider::Engine);
  // The style is a reference into the assets record that the bootstrap holds, so the bootstrap
  // must outlive it.
  const engine::GuiStyle& style = bootstrap->RuntimeAssets->MessageStyle;
  EXPECT_EQ(style.fontSize, 40);
  EXPECT_EQ(style.alignment, engine::TextAnchor::UpperLeft);
  // The file gives three colour components; the missing alpha is filled in as 1.
  EXPECT_EQ(style.textColor, (engine::Color{1, 0, 0, 1}));
}

TEST_F(SettingsFiles, RuntimeSettingsLoadByResourcePath) {
  Write("TarsaSDK/RuntimeSettings", R"({"kind": "RuntimeSettings", "EditorAdblockDetected": true})");
  auto resources = Resources();
  auto settings = RuntimeSettings::Load(resources, "TarsaSDK/RuntimeSettings");
  ASSERT_TRUE(settings);
  EXPECT_TRUE(settings->EditorAdblockDetected);
  // A path with no record yields a null pointer, not an exception, so callers have to check the
  // result.
  EXPECT_EQ(RuntimeSettings::Load(resources, "TarsaSDK/Missing"), nullptr);
}

// Numbers no field can hold and nesting past the parser's limit are data errors naming the file
// and the field, like any other bad value: never the JSON library's exception, never a crash.
TEST_F(SettingsFiles, NumbersOutOfRangeAndRunawayNestingNameFileAndField) {
  // The brackets are balanced, so the text is well-formed JSON and the nesting depth alone is the
  // reason to refuse it.
  std::string deep;
  for (int i = 0; i < 30000; ++i) deep += "[";
  for (int i = 0; i < 30000; ++i) deep += "]";
  const std::pair<std::string, std::string> cases[] = {
      {R"({"kind": "RuntimeSettings", "MobileAspectRatioX": 1e400})",
       "RuntimeSettings.json:1:51: field 'MobileAspectRatioX': number out of range: 1e400"},
      {R"({"kind": "RuntimeSettings", "WebLogoType": )" + deep + "}",
       "RuntimeSettings.json: field 'WebLogoType': lists and objects nested deeper than 256 levels"},
      {R"({"kind": "RuntimeAssets", "platformProfiles": [], "MessageStyle": {"fontSize": 1e300}})",
       "RuntimeSettings.json: field 'MessageStyle.fontSize': number out of range"},
      {R"({"kind": "RuntimeAssets", "platformProfiles": [], "MessageStyle": {"textColor": [1, 1e39, 0]}})",
       "RuntimeSettings.json: field 'MessageStyle.textColor': expected [r, g, b] or [r, g, b, a]"},
  };
  for (const auto& [text, expected] : cases) {
    // Every case overwrites the same file, even those of kind RuntimeAssets, which is why all the
    // expected messages name RuntimeSettings.json.
    Write("TarsaSDK/RuntimeSettings", text);
    auto resources = Resources();
    try {
      // Loading and converting are both inside the try block, so the error may come from either
      // step.
      const engine::Record* record = resources.Load("TarsaSDK/RuntimeSettings");
      ASSERT_NE(record, nullptr);
      // The kind stored in the record picks the reader, since the cases mix two record types.
      if (record->kind == "RuntimeAssets")
        (void)RuntimeAssets::FromJson(record->data, record->file);
      else
        (void)RuntimeSettings::FromJson(record->data, record->file);
      // The text is cut to 80 characters because the nested case is over 60,000 characters long.
      ADD_FAILURE() << "accepted " << text.substr(0, 80);
    } catch (const engine::DataError& e) {
      EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << e.what();
    }
  }
}

TEST_F(SettingsFiles, MissingRecordsAreReported) {
  auto resources = Resources();
  // A missing bootstrap record gives null, whereas a bootstrap naming a missing assets record,
  // tested below, is a data error.
  EXPECT_EQ(BootstrapSettings::Load(resources, "TarsaSDK/BootstrapSettings"), nullptr);

  Write("TarsaSDK/BootstrapSettings", R"({"RuntimeAssets": "TarsaSDK/Nowhere"})");
  // A new reader is created after the file is written, so the result cannot depend on the first
  // reader's failed lookup of the same path.
  auto fresh = Resources();
  try {
    BootstrapSettings::Load(fresh, "TarsaSDK/BootstrapSettings");
    FAIL() << "accepted a missing assets record";
  } catch (const engine::DataError& e) {
    // The expected folder is built with filesystem::path, so its separators follow the platform
    // the test runs on.
    EXPECT_NE(std::string(e.what()).find("field 'RuntimeAssets': no record at resource path 'TarsaSDK/Nowhere': "
                                         "no Nowhere.json in " +
                                         (std::filesystem::path(fresh.Folder()) / "TarsaSDK").string()),
              std::string::npos)
        << e.what();
  }
}

// A whole-number field holds exactly the 32-bit range: both ends are read, one past the top is
// refused (one past the bottom: MalformedFieldsNameFileAndField).
TEST(RuntimeSettings, WholeNumbersAreReadToBothEndsOfTheirRange) {
  // An empty optional marks a number that must be refused. 2147483648 is 2^31, which would turn
  // into -2147483648 if it were wrapped into 32 bits.
  const std::pair<const char*, std::optional<std::int32_t>> cases[] = {
      {"2147483647", std::numeric_limits<std::int32_t>::max()},
      {"-2147483648", std::numeric_limits<std::int32_t>::min()},
      {"2147483648", std::nullopt},
  };
  for (const auto& [value, read] : cases) {
    SCOPED_TRACE(value);
    // The number is pasted in as digits, so it goes through the JSON parser just as it would from
    // a file.
    const auto data = engine::Json::parse(std::string(R"({"MobileAspectRatioX": )") + value + "}");
    try {
      const RuntimeSettings s = RuntimeSettings::FromJson(data, "RS.json");
      if (read)
        EXPECT_EQ(s.MobileAspectRatioX, *read);
      else
        ADD_FAILURE() << "accepted, read as " << s.MobileAspectRatioX;
    } catch (const engine::DataError& e) {
      // An error is right only for the case without an expected value; for the two ends of the
      // range it is a failure.
      if (read)
        ADD_FAILURE() << "refused: " << e.what();
      else
        EXPECT_EQ(std::string(e.what()).rfind("RS.json: field 'MobileAspectRatioX': number out of 32-bit range", 0), 0u)
            << e.what();
    }
  }
}

}  // namespace
}  // namespace tarsa
