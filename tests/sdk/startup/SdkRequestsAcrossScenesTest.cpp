// What a game asks of the SDK's audio and time modules lasts: a volume or a pause set through
// the SDK outlives a level change, and no SDK request made during a pause undoes it, whichever
// way the pause template pauses (the default one's holds, or a game's own template that writes
// the time scale and the listener itself).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Factory/BootstrapFactory/TemplateRegistry.h"
#include "Master/Startup.h"
#include "Master/TarsaSDK.h"
#include "Modules/Core/PauseTemplate/BasePauseTemplate.h"
#include "engine/Engine.h"
#include "engine/headless/HeadlessBackend.h"

namespace {
namespace fs = std::filesystem;
using namespace tarsa;

// A game's template that pauses by slowing time to a crawl and muting the listener itself.
class CrawlPause final : public BasePauseTemplate {
 protected:
  void Pause() override {
    engine::Engine& e = engine::Engine::Current();
    e.SetTimeScale(0.1);
    e.Audio().SetListenerVolume(0);
  }
  void Resume() override {
    engine::Engine& e = engine::Engine::Current();
    e.SetTimeScale(TimeScaleBuffer());
    e.Audio().SetListenerVolume(AudioVolumeBuffer());
  }
};

class SdkRequestsAcrossScenes : public ::testing::Test {
 protected:
  void SetUp() override {
    assets = fs::temp_directory_path() / ("sb-sdk-scenes-" + std::to_string(::getpid()));
    fs::remove_all(assets);
    fs::create_directories(assets / "scenes");
    fs::copy(fs::path(STRAYBULLET_ASSETS_DIR) / "Resources", assets / "Resources", fs::copy_options::recursive);
    for (const char* scene : {"One", "Two"})
      std::ofstream(assets / "scenes" / (std::string(scene) + ".json")) << R"({"objects": []})";
  }
  void TearDown() override {
    engine.reset();
    TemplateRegistry::Pause().Clear();
    fs::remove_all(assets);
  }
  void Start() {
    engine::EngineConfig config;
    config.assetsPath = assets.string();
    config.startupHooks.push_back(StartupHook);
    engine = std::make_unique<engine::Engine>(config);
    engine->SetBackend(&backend);
    engine->LoadSceneNow("One");
    ASSERT_TRUE(TarsaSDK::IsInitialized());
  }
  const engine::AudioListener& Heard() const { return engine->Audio().Listener(); }

  fs::path assets;
  engine::HeadlessBackend backend;
  std::unique_ptr<engine::Engine> engine;
};

TEST_F(SdkRequestsAcrossScenes, AVolumeAndPauseSetThroughTheSdkOutliveALevelChange) {
  Start();
  TarsaSDK::Audio()->SetVolume(0.5f);
  TarsaSDK::Audio()->SetPause(true);
  engine->Audio().SetListenerVolume(0);  // the game's own win mute belongs to its level
  engine->LoadSceneNow("Two");
  EXPECT_FLOAT_EQ(Heard().volume, 0.5f);
  EXPECT_TRUE(Heard().pause);
  EXPECT_FLOAT_EQ(TarsaSDK::Audio()->Volume(), 0.5f);

  // Asked during a pause, carried through a level change, in force at the resume.
  TarsaSDK::Audio()->SetPause(false);
  engine->SetFocus(false);
  TarsaSDK::Audio()->SetVolume(0.25f);
  EXPECT_FLOAT_EQ(Heard().volume, 0) << "the pause holds the listener";
  engine->LoadSceneNow("One");
  engine->SetFocus(true);
  EXPECT_FLOAT_EQ(Heard().volume, 0.25f);
  EXPECT_FALSE(Heard().pause);
}

TEST_F(SdkRequestsAcrossScenes, AGamesTemplateThatPausesByWritingTheEngineStaysPausedThroughSdkRequests) {
  TemplateRegistry::Pause().Add("CrawlPause", [](const engine::Record&) { return std::make_shared<CrawlPause>(); });
  std::ofstream(assets / "Resources" / "TarsaSDK" / "CrawlPause.json")
      << R"({"kind": "PauseTemplate", "class": "CrawlPause"})";
  Start();
  engine->SetFocus(false);
  ASSERT_DOUBLE_EQ(engine->TimeScale(), 0.1);
  TarsaSDK::Time()->SetScale(1);
  TarsaSDK::Audio()->SetVolume(0.8f);
  EXPECT_DOUBLE_EQ(engine->TimeScale(), 0.1) << "a time request during the pause is buffered";
  EXPECT_FLOAT_EQ(Heard().volume, 0) << "so is an audio request";
  engine->SetFocus(true);
  EXPECT_DOUBLE_EQ(engine->TimeScale(), 1);
  EXPECT_FLOAT_EQ(Heard().volume, 0.8f);
  TarsaSDK::Time()->SetScale(0.5f);
  EXPECT_DOUBLE_EQ(engine->TimeScale(), 0.5) << "with no pause active a request applies at once";
}

}  // namespace
