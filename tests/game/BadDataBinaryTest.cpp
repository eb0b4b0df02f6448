// The straybullet binary on damaged data: a scene, a settings record or the local keys file that
// cannot be read is one clear error (or, for the optional keys file, one warning), never a crash
// or a run that waits for ever. Every run has a time limit: a hang fails its test with exit 124.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "BinaryRun.h"

namespace {

namespace fs = std::filesystem;
using gametest::BinaryRun;
using gametest::RunBinary;

constexpr int kTimeLimit = 20;  // seconds; a sound run of these takes well under one

// A copy of the game's assets that a test damages (public: the damage is done by a table's lambdas).
class BadDataBinary : public ::testing::Test {
 public:
  void TearDown() override { fs::remove_all(assets); }

  // A fresh copy, for each case of a table.
  void Fresh() {
    assets = fs::temp_directory_path() / ("sb-bad-assets-" + std::to_string(::getpid()));
    fs::remove_all(assets);
    fs::copy(STRAYBULLET_ASSETS_DIR, assets, fs::copy_options::recursive);
  }

  std::string Read(const std::string& file) const {
    std::stringstream text;
    text << std::ifstream(assets / file).rdbuf();
    return text.str();
  }
  void Write(const std::string& file, const std::string& text) const { std::ofstream(assets / file) << text; }
  // The first `needle` in `file` becomes `replacement`.
  void Replace(const std::string& file, const std::string& needle, const std::string& replacement) const {
    std::string text = Read(file);
    const auto at = text.find(needle);
    ASSERT_NE(at, std::string::npos) << needle << " in " << file;
    Write(file, text.replace(at, needle.size(), replacement));
  }
  BinaryRun Run(const std::string& arguments) const {
    return RunBinary("--assets '" + assets.string() + "' " + arguments, kTimeLimit);
  }

  fs::path assets;
};

std::string Lines(const BinaryRun& run) { return ::testing::PrintToString(run.lines); }

// A scene that does not load at run time (the menu after the start-up scene, a level the menu or
// the built-in player opens) ends a headless run: one error naming the file, exit code 2.
TEST_F(BadDataBinary, ASceneThatCannotLoadEndsTheRunWithOneError) {
  struct Case {
    const char* what;
    std::function<void(const BadDataBinary&)> damage;
    const char* arguments;
    const char* expected;  // in the one error line
  };
  const Case cases[] = {
      {"truncated menu",
       [](const BadDataBinary& t) { t.Write("scenes/Menu.json", t.Read("scenes/Menu.json").substr(0, 300)); }, "",
       "cannot load scene 'Menu': "},
      {"truncated menu, autoplay",
       [](const BadDataBinary& t) { t.Write("scenes/Menu.json", t.Read("scenes/Menu.json").substr(0, 300)); },
       "--autoplay=idle", "scenes/Menu.json:"},
      {"missing template, autoplay", [](const BadDataBinary& t) { fs::remove(t.assets / "prefabs/Blood.json"); },
       "--autoplay=idle", "no template 'prefabs/Blood.json'"},
      {"number out of range in a level, autoplay",
       [](const BadDataBinary& t) { t.Replace("scenes/Level1.json", "\"position\": [", "\"position\": [1e400, "); },
       "--autoplay=idle", "scenes/Level1.json:"},
  };
  for (const Case& c : cases) {
    Fresh();
    c.damage(*this);
    const BinaryRun r = Run(c.arguments);
    EXPECT_EQ(r.exitCode, 2) << c.what << "\n" << Lines(r);
    const auto errors = r.LinesStartingWith("error: ");
    ASSERT_EQ(errors.size(), 1u) << c.what << "\n" << Lines(r);
    EXPECT_NE(errors[0].find(c.expected), std::string::npos) << c.what << ": " << errors[0];
  }
}

// A settings record the SDK cannot start from: its one message, printed once, then exit 2
// (headless), instead of a start-up scene that waits for ever.
TEST_F(BadDataBinary, AnSdkThatCannotStartEndsTheRunSayingWhy) {
  struct Case {
    const char* what;
    std::function<void(const BadDataBinary&)> damage;
    const char* reason;
  };
  const Case cases[] = {
      {"a field of the wrong type",
       [](const BadDataBinary& t) {
         t.Replace("Resources/TarsaSDK/RuntimeSettings.json", "{", R"({"DebugMode": "yes",)");
       },
       "RuntimeSettings.json: field 'DebugMode': expected true or false"},
      {"a missing record",
       [](const BadDataBinary& t) { fs::remove(t.assets / "Resources/TarsaSDK/RuntimeSettings.json"); },
       "the settings record 'TarsaSDK/RuntimeSettings' does not exist"},
      {"a number out of range",
       [](const BadDataBinary& t) {
         t.Replace("Resources/TarsaSDK/RuntimeSettings.json", "{", R"({"TargetFps": 1e999,)");
       },
       "RuntimeSettings.json:1:15: field 'TargetFps': number out of range: 1e999"},
      // 8 MiB, far past what an echo keeps (the scene reader's test takes 64 MiB): 64 MiB read
      // by the whole binary under the sanitizers on a loaded machine outran the time limit.
      {"an 8 MiB text where true or false belongs",
       [](const BadDataBinary& t) {
         t.Replace("Resources/TarsaSDK/RuntimeSettings.json", "{",
                   "{\"DebugMode\": \"" + std::string(8u << 20, 'y') + "\",");
       },
       "field 'DebugMode': expected true or false, got \"yyyy"},
  };
  for (const Case& c : cases) {
    Fresh();
    c.damage(*this);
    const BinaryRun r = Run("");
    EXPECT_EQ(r.exitCode, 2) << c.what << "\n" << Lines(r);
    const auto errors = r.LinesStartingWith("error: ");
    ASSERT_EQ(errors.size(), 1u) << c.what << "\n" << Lines(r);
    EXPECT_EQ(errors[0].rfind("error: TarsaSDK start-up stopped: ", 0), 0u) << errors[0];
    for (const std::string& line : errors) {
      EXPECT_NE(line.find(c.reason), std::string::npos) << c.what << ": " << line.substr(0, 2048);
      EXPECT_LT(line.size(), 1024u) << c.what;
    }
  }
}

// The local keys file is optional: one that cannot be read is left out with one warning, and the
// game starts as without it.
TEST_F(BadDataBinary, AnUnreadableKeysFileIsOneWarningAndTheGameStarts) {
  for (const char* keys : {R"({"AppodealAndroidAppKey": )", R"({"AppodealAndroidAppKey": ["k"]})", "[1]",
                           R"({"AppodealAndroidAppKey": 1e400})"}) {
    const BinaryRun r = RunBinary("--frames 120", kTimeLimit, {{"tarsa-keys.json", keys}});
    EXPECT_EQ(r.exitCode, 0) << keys << "\n" << Lines(r);
    EXPECT_TRUE(r.LinesStartingWith("error: ").empty()) << keys << "\n" << Lines(r);
    const auto warnings = r.LinesStartingWith("warning: TarsaSDK: the local keys file is ignored: ");
    ASSERT_EQ(warnings.size(), 1u) << keys << "\n" << Lines(r);
    EXPECT_NE(warnings[0].find("tarsa-keys.json"), std::string::npos) << warnings[0];
    EXPECT_TRUE(r.Printed("DecoyGameReady: GameIsReady called.")) << "the menu runs: " << Lines(r);
  }
}

// Outside a level in play the built-in player has a time limit too: a scene that never moves on
// ends the run as stuck.
TEST(AutoplayBinaryLimits, AStartSceneThatNeverMovesOnEndsTheRunAsStuck) {
  const BinaryRun r = RunBinary("--autoplay=idle --scene Demo", kTimeLimit);
  EXPECT_EQ(r.exitCode, 2) << Lines(r);
  EXPECT_TRUE(r.Printed("error: autoplay: stuck in scene 'Demo' for 60 s of real time")) << Lines(r);
}

}  // namespace
