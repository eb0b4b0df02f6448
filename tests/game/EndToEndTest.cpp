// A won level, then the win panel's "next level" button: the interstitial request, the
// advertisement pausing the game, the next scene half a second later, the close restoring it.
#include <algorithm>

#include "GameFixture.h"
#include "_Scripts/LoadLevel.h"
#include "engine/Gui.h"
#include "engine/Ui.h"

namespace gametest {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr const char* kSceneLoaded = "test: scene Level2 loaded";

using EndToEnd = GameTest;

TEST_F(EndToEnd, WinThenNextLevel) {
  Open(LevelScene(1));
  StartLevel();
  ASSERT_TRUE(PlayToOutcome(true));
  ASSERT_TRUE(Shown(level::kWinPanel));
  const std::size_t from = log.Lines().size();

  backend->ClickRect(Get<engine::UiButton>(level::kWinNextButton).ScreenRect());
  auto& loadLevel = Get<game::LoadLevel>(level::kGame);
  ASSERT_TRUE(Until([&] { return loadLevel.nextLevel == LevelScene(2); }, 1))
      << "the button did not call LoadLevelNext";
  const double pressedAt = engine->Time().unscaledTime;

  ASSERT_TRUE(Until([&] { return engine->ActiveSceneName() == LevelScene(2); }, 1));
  engine::Log::Info(kSceneLoaded);
  EXPECT_NEAR(engine->Time().unscaledTime - pressedAt, 0.5, kFrame + 1e-9);

  auto logged = [&](const std::string& text) { return log.Contains(text); };
  ASSERT_TRUE(
      Until([&] { return logged("DefaultPauseTemplate: Pause True by Interstitial, there are 1 sources."); }, 1));
  EXPECT_EQ(engine->TimeScale(), 0.0);
  EXPECT_TRUE(engine->Audio().Listener().pause);

  // The player closes the advertisement once it offers the button.
  ASSERT_TRUE(Until([&] { return engine->Gui().FindButton("Close") != nullptr; }, 5));
  backend->ClickRect(engine->Gui().FindButton("Close")->rect);
  ASSERT_TRUE(
      Until([&] { return logged("DefaultPauseTemplate: Pause False by Interstitial, there are 0 sources."); }, 1));
  // The pause's end leaves the game as the game asked meanwhile: the new level is audible again
  // (the win's mute stayed with the old scene) and still frozen behind its start control.
  EXPECT_EQ(engine->Audio().Listener().volume, 1.0f);
  EXPECT_TRUE(engine->Audio().Listener().pause);
  EXPECT_EQ(engine->TimeScale(), 0.0);
  EXPECT_TRUE(Shown(level::kQuestPanel));
  Frames(30);
  EXPECT_EQ(engine->Find(level::kBullet)->ActiveSelf(), false) << "the shooter waits for the start control";

  const std::vector<std::string> steps = {
      "AppodealAds: InvokeInterstitial (base) called.",
      "AppodealAds: Playing interstitial.",
      "AppodealAds: Interstitial shown.",
      "AppodealAds: Platform interstitial begin.",
      "DefaultPauseTemplate: Pause True by Interstitial, there are 1 sources.",
      "AppodealAds: Interstitial closed.",
      "AppodealAds: Platform interstitial close.",
      "DefaultPauseTemplate: Pause False by Interstitial, there are 0 sources.",
  };
  std::vector<std::string> texts;
  for (std::size_t i = from; i < log.Lines().size(); ++i) texts.push_back(log.Lines()[i].text);
  auto at = [&](const std::string& text) { return std::find(texts.begin(), texts.end(), text) - texts.begin(); };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    ASSERT_LT(at(steps[i]), static_cast<long>(texts.size())) << "missing: " << steps[i];
    if (i > 0) {
      EXPECT_LT(at(steps[i - 1]), at(steps[i])) << steps[i - 1] << " / " << steps[i];
    }
  }
  EXPECT_EQ(std::count(texts.begin(), texts.end(), steps[0]), 1);
  // The request goes out in the frame the scene changes, and the scene does not wait for the
  // advertisement.
  EXPECT_LT(at(steps[0]), at(kSceneLoaded));
  EXPECT_LT(at(kSceneLoaded), at(steps[5]));
}

}  // namespace
}  // namespace gametest
