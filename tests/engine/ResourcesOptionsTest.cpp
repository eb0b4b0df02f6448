#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/Application.h"
#include "engine/Options.h"
#include "engine/Resources.h"

namespace {
using namespace engine;

TEST(Resources, LoadsByPathAndByKindAndNamesFileAndFieldOnErrors) {
  auto dir = enginetest::MakeTempDir("res");
  enginetest::WriteFile(dir / "TarsaSDK" / "RuntimeSettings.json", R"({"kind": "RuntimeSettings", "TargetFps": 60})");
  enginetest::WriteFile(dir / "TarsaSDK" / "Pause.json", R"({"kind": "PauseTemplate", "name": "mine"})");
  enginetest::WriteFile(dir / "TarsaSDK" / "Broken.json", R"({"kind": )");
  Resources res(dir.string());
  const Record* r = res.Load("TarsaSDK/RuntimeSettings");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->kind, "RuntimeSettings");
  EXPECT_EQ(res.Load("TarsaSDK/Missing"), nullptr);
  EXPECT_EQ(res.Load("../etc/passwd"), nullptr) << "paths stay inside the folder";
  EXPECT_THROW(res.Load("TarsaSDK/Broken"), DataError);
  enginetest::WriteFile(dir / "TarsaSDK" / "Broken.json", "{}");
  auto pauses = res.LoadAll("TarsaSDK", "PauseTemplate");
  ASSERT_EQ(pauses.size(), 1u);
  EXPECT_EQ(pauses[0]->data["name"], "mine");

  RecordReader reader(r->data, r->file);
  EXPECT_EQ(reader.Get<int>("TargetFps"), 60);
  EXPECT_EQ(reader.Get<bool>("Missing", true), true);
  try {
    (void)reader.Get<std::string>("TargetFps");
    FAIL();
  } catch (const DataError& e) {
    EXPECT_EQ(std::string(e.what()), r->file + ": field 'TargetFps': expected a text, got 60");
  }
  std::filesystem::remove_all(dir);
}

TEST(Options, ParsesRunModesAndRejectsUnknownOnes) {
  const char* argv[] = {"sb",       "--headless", "--seconds",       "2.5",        "--frames=10", "--scene", "Level3",
                        "--device", "phone",      "--autoplay=idle", "--language", "Turkish"};
  Options o = ParseOptions(12, argv, {{"--autoplay", "play every level"}});
  EXPECT_TRUE(o.headless);
  EXPECT_DOUBLE_EQ(*o.seconds, 2.5);
  EXPECT_EQ(*o.frames, 10);
  EXPECT_EQ(o.scene, "Level3");
  EXPECT_EQ(o.device, DeviceKind::Phone);
  EXPECT_EQ(o.extra.at("--autoplay"), "idle");
  EXPECT_EQ(o.language, "Turkish");
  const char* bad[] = {"sb", "--frobnicate"};
  EXPECT_THROW(ParseOptions(2, bad), std::invalid_argument);
  const char* badValue[] = {"sb", "--seconds", "soon"};
  EXPECT_THROW(ParseOptions(3, badValue), std::invalid_argument);
  EXPECT_NE(OptionsHelp("sb", "x", {{"--autoplay", "play every level"}}).find("--autoplay"), std::string::npos);
}

TEST(Application, SystemLanguageFromLocale) {
  struct Case {
    const char* locale;
    SystemLanguage expected;
  };
  for (Case c : {Case{"tr_TR.UTF-8", SystemLanguage::Turkish}, Case{"de_DE", SystemLanguage::German},
                 Case{"zh_CN.UTF-8", SystemLanguage::ChineseSimplified}, Case{"zh", SystemLanguage::Chinese},
                 Case{"pt_BR", SystemLanguage::Portuguese}, Case{"C", SystemLanguage::Unknown},
                 Case{"xx_YY", SystemLanguage::Unknown}})
    EXPECT_EQ(LanguageFromLocale(c.locale), c.expected) << c.locale;
  EXPECT_EQ(static_cast<int>(SystemLanguage::Turkish), 37);
  EXPECT_EQ(LanguageFromName("Hindi"), SystemLanguage::Hindi);
}

TEST(Application, HeadlessUrlOpeningOnlyRecords) {
  Application app;
  app.OpenURL("https://example.org/a b;rm -rf /");
  ASSERT_EQ(app.openedUrls.size(), 1u);
  EXPECT_EQ(app.openedUrls[0], "https://example.org/a b;rm -rf /");
}

}  // namespace
