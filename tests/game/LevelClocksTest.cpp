// Which clock a level's machinery follows while the level is not running: a door on the player's
// clock and the head-up display's count to the shot both hold still at the start gate and behind
// the pause panel; the count also runs slow with slow motion, as the shot it counts down to does.
#include <string>

#include "GameFixture.h"
#include "_Scripts/Mover.h"
#include "_Scripts/PauseGame.h"
#include "engine/Ui.h"

namespace gametest {
namespace {

class LevelClocks : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // Never won on this platform: pausing asks for no advertisement, which would cover the panel.
    SetPlatformOverride(tarsa::PlatformType::Web_VKontakte);
  }
  void TogglePause(bool paused) {
    backend->PressKey(engine::Key::Escape);
    Frames(2);
    ASSERT_EQ(Get<game::PauseGame>(level::kGame).isPause, paused);
  }
  double GateHeight() { return Object("Gate 1").GetTransform().Position().y; }
  double ShotCount() { return std::stod(Get<engine::UiText>(level::kShotValue).text); }
};

// The levels whose door runs on the player's clock.
class RealTimeDoor : public LevelClocks, public ::testing::WithParamInterface<int> {};

TEST_P(RealTimeDoor, StandsStillWhileTheLevelIsFrozenAtTheGateAndWhilePaused) {
  Open(LevelScene(GetParam()));
  const auto& door = Get<game::Mover>("Gate 1");
  ASSERT_TRUE(door.realTime);
  const double closed = GateHeight();
  const double pastItsDelay = door.startDelay + 2;

  Seconds(pastItsDelay);
  EXPECT_EQ(GateHeight(), closed) << "the door moved while the level was frozen at its start gate";

  StartLevel();
  TogglePause(true);
  Seconds(pastItsDelay);
  EXPECT_EQ(GateHeight(), closed) << "the door moved behind the pause panel";

  // Running, it does follow the player's clock: the test above held a door that moves.
  TogglePause(false);
  Seconds(pastItsDelay);
  EXPECT_GT(GateHeight(), closed + 1) << "the door did not open once the level ran";
}

INSTANTIATE_TEST_SUITE_P(Levels, RealTimeDoor, ::testing::Values(6, 11),
                         [](const auto& info) { return std::string(LevelScene(info.param)); });

TEST_F(LevelClocks, TheHudsCountToTheShotHoldsWhileFrozenOrPausedAndRunsSlowInSlowMotion) {
  Open(LevelScene(3));
  const double wait = TimeToShoot(LevelScene(3));
  Seconds(5);
  EXPECT_NEAR(ShotCount(), wait, 0.05) << "the count ran while the level was frozen at its start gate";

  StartLevel();
  Seconds(1);
  TogglePause(true);
  const double paused = ShotCount();
  EXPECT_NEAR(paused, wait - 1, 0.15);
  Seconds(3);
  EXPECT_EQ(ShotCount(), paused) << "the count ran behind the pause panel";
  TogglePause(false);

  backend->SetKey(engine::Key::LeftShift, true);
  Frames(2);
  ASSERT_NEAR(engine->TimeScale(), 0.3, 1e-6) << "slow motion is not held";
  const double slowFrom = ShotCount();
  Seconds(2);
  EXPECT_NEAR(slowFrom - ShotCount(), 2 * 0.3, 0.15) << "two seconds of slow motion are 0.6 s of the wait";
}

}  // namespace
}  // namespace gametest
