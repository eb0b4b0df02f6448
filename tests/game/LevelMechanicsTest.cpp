// The levels' own machinery: gates and doors that move on the game's clock or the player's, the
// head-up display with the level and the seconds to the shot, and the camera move at the start.
#include "GameFixture.h"
#include "_Scripts/Footsteps.h"
#include "_Scripts/LevelHud.h"
#include "_Scripts/Mover.h"
#include "_Scripts/ShooterControll.h"
#include "engine/Ui.h"
#include "ragdoll/FollowCamera.h"

namespace gametest {
namespace {

using engine::Vec3;

// Checks what moves, counts or sounds by itself in a level. The first test asks a bare Mover for
// positions at given times, without a scene. The others open a level, let frames or seconds pass
// and read positions, texts or counters; all but one also pass the start gate with StartLevel.
// Waits are mostly derived from the component's own delay or duration, so they follow the scene's
// data.
TEST(MoverPath, PositionsAlongThePathAndBack) {
  game::Mover m;
  m.points = {{0, 0, 0}, {2, 0, 0}, {2, 0, 2}};  // 4 m of path
  m.speed = 2;
  m.wait = 1;
  m.startDelay = 0.5;
  // At 2 m/s the 4 m take 2 s: out from 0.5 to 2.5, waiting until 3.5, back by 5.5, waiting until
  // 6.5, then out again. So at 7 s the mover has gone 1 m and stands at x = 1.
  struct Case {
    double t;
    Vec3 at;
  } cases[] = {{0, {0, 0, 0}},   {0.5, {0, 0, 0}}, {1, {1, 0, 0}}, {1.5, {2, 0, 0}}, {2, {2, 0, 1}},   {2.5, {2, 0, 2}},
               {3.4, {2, 0, 2}}, {4, {2, 0, 1}},   {5, {1, 0, 0}}, {5.5, {0, 0, 0}}, {6.4, {0, 0, 0}}, {7, {1, 0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    const Vec3 p = m.PositionAt(c.t);
    EXPECT_NEAR(p.x, c.at.x, 1e-4);
    EXPECT_NEAR(p.z, c.at.z, 1e-4);
  }
  // At 10 s a mover that went back and forth would be 9.5 s into its motion, 3.5 s into a 6 s
  // round, and on its way back at z = 1. Only a one-way mover is still at z = 2.
  m.pingPong = false;
  EXPECT_NEAR(m.PositionAt(10).z, 2, 1e-4) << "a one-way mover stays at its end";
}

class LevelMechanics : public GameTest {
 protected:
  // The first gate of a level and where it stands now.
  game::Mover& Gate() { return Get<game::Mover>("Gate 1"); }
  Vec3 GatePosition() { return Object("Gate 1").GetTransform().Position(); }
};

TEST_F(LevelMechanics, AGameClockGateWaitsForTheStartAndForThePause) {
  Open(LevelScene(7));
  const Vec3 closed = GatePosition();
  // This proves something only while the gate's startDelay is below ten seconds; a longer delay
  // would keep it shut on a running clock too.
  Seconds(10);
  EXPECT_EQ(GatePosition().y, closed.y) << "the gate moved while the level was frozen";
  StartLevel();
  const double delay = Gate().startDelay;
  Seconds(delay + 1.2);
  EXPECT_GT(GatePosition().y, closed.y + 1) << "the gate did not open after its delay";
}

// The vault's door runs on the player's clock: slow motion slows the shot, not the door.
TEST_F(LevelMechanics, ARealTimeDoorIsNotSlowedBySlowMotion) {
  Open(LevelScene(6));
  ASSERT_TRUE(Gate().realTime);
  const Vec3 closed = GatePosition();
  StartLevel();
  backend->SetKey(engine::Key::LeftShift, true);
  Frames(2);
  ASSERT_NEAR(engine->TimeScale(), 0.3, 1e-6) << "slow motion is not held";
  // Seconds counts the player's time. With a startDelay of 2 s, say, 3.5 s pass for the player but
  // only 1.05 s for the game, so a door on the game's clock would still be shut.
  Seconds(Gate().startDelay + 1.5);
  EXPECT_GT(GatePosition().y, closed.y + 2) << "the door did not open on the player's clock";
  EXPECT_FALSE(Get<game::ShooterControll>(level::kGame).shot) << "slow motion should still hold the shot back";
}

TEST_F(LevelMechanics, TheHudShowsTheLevelAndCountsDownToTheShot) {
  Open(LevelScene(3));
  auto& value = Get<engine::UiText>(level::kShotValue);
  Frames(2);
  EXPECT_EQ(Get<engine::UiText>(level::kLevelValue).text, "3");
  const double wait = TimeToShoot(LevelScene(3));
  char full[16];
  std::snprintf(full, sizeof full, "%.1f", wait);
  EXPECT_EQ(value.text, full) << "frozen at the start gate: the whole wait";
  StartLevel();
  Seconds(2);
  // The text has one decimal, so rounding alone can take 0.05 of the tolerance.
  EXPECT_NEAR(std::stod(value.text), wait - 2, 0.15);
  ASSERT_TRUE(Until([&] { return Get<game::ShooterControll>(level::kGame).shot; }, wait + 1));
  Frames(1);
  EXPECT_FALSE(Shown(level::kShotTimer)) << "the timer stays after the shot";
  EXPECT_TRUE(Shown(level::kLevelValue));
}

TEST_F(LevelMechanics, FootstepsSoundWhileWalkingAndNotWhileStanding) {
  Open(LevelScene(1));
  StartLevel();
  auto& steps = Get<game::Footsteps>(level::kPlayer);
  Seconds(1);
  // StepsPlayed is a running count, so standing has to be checked before the player walks.
  EXPECT_EQ(steps.StepsPlayed(), 0) << "a step while standing";
  ASSERT_TRUE(Until([&] { return steps.StepsPlayed() >= 3; }, 3, [&] { SteerIntoLineOfFire(); }));
  EXPECT_EQ(Get<engine::AudioSource>(level::kPlayer).mixer, "Game") << "the sound switch must mute them";
}

TEST_F(LevelMechanics, TheStartGateCameraShowsTheLineThenHandsOverToTheFollowCamera) {
  Open(LevelScene(1));
  engine::GameObject& camera = Object(level::kMainCamera);
  const float duration = Get<game::GateCamera>(level::kMainCamera).duration;
  Frames(2);
  const Vec3 first = camera.GetTransform().Position();
  EXPECT_LT(first.x, Object(level::kShooter).GetTransform().Position().x) << "the move begins behind the shooter";
  Seconds(duration * 0.5);
  const Vec3 wide = camera.GetTransform().Position();
  EXPECT_GT(wide.y, 3) << "the middle of the move looks down on the whole line";
  // With the half already spent this makes 1.1 times the duration, so the move has run out by
  // itself, without a start.
  Seconds(duration * 0.6);
  auto& follow = Get<ragdoll::FollowCamera>(level::kMainCamera);
  const Vec3 after = camera.GetTransform().Position();
  EXPECT_NEAR(engine::Length(after - follow.Focus()), follow.CurrentDistance(), 0.05)
      << "the follow camera has the camera back";
}

TEST_F(LevelMechanics, StartingEndsTheCameraMoveAtOnce) {
  Open(LevelScene(1));
  // Two frames leave most of the move unplayed, so the match below comes from the start and not
  // from the move running out.
  Frames(2);
  StartLevel();
  Frames(1);
  auto& follow = Get<ragdoll::FollowCamera>(level::kMainCamera);
  const Vec3 at = Object(level::kMainCamera).GetTransform().Position();
  EXPECT_NEAR(engine::Length(at - follow.Focus()), follow.CurrentDistance(), 0.05);
}

}  // namespace
}  // namespace gametest
