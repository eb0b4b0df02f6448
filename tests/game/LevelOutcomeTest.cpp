// Every level, played idle (the President is hit: lost) and with the player stepping into the
// line of fire (won).
#include "GameFixture.h"
#include "_Scripts/CollisionHit.h"
#include "_Scripts/PauseGame.h"

namespace gametest {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class LevelOutcome : public GameTest, public ::testing::WithParamInterface<int> {
 protected:
  std::string Scene() const { return LevelScene(GetParam()); }
  std::string ProgressKey() const { return "Level" + std::to_string(GetParam()); }  // index + 1

  // The Escape key no longer pauses.
  void ExpectPauseKeyDead() {
    backend->PressKey(engine::Key::Escape);
    Frames(3);
    EXPECT_FALSE(Shown(level::kPausePanel));
    EXPECT_FALSE(Get<game::PauseGame>(level::kGame).isPause);
    EXPECT_FALSE(Get<game::PauseGame>(level::kGame).Enabled());
  }
};

TEST_P(LevelOutcome, IdleLosesThreeRealSecondsAfterThePresidentIsHit) {
  Open(Scene());
  StartLevel();
  auto& hit = Get<game::CollisionHit>(level::kBullet);
  ASSERT_TRUE(Until([&] { return hit.isPresident; }, 20)) << "the shot never reached the President";
  const double hitAt = engine->Time().unscaledTime;
  EXPECT_FALSE(Shown(level::kWinPanel));

  ASSERT_TRUE(Until([&] { return Shown(level::kLosePanel); }, 4));
  EXPECT_NEAR(engine->Time().unscaledTime - hitAt, 3.0, kFrame + 1e-9);
  EXPECT_FALSE(Shown(level::kWinPanel));
  EXPECT_EQ(engine->Audio().Listener().volume, 0.0f);
  EXPECT_EQ(engine->TimeScale(), 1.0);
  EXPECT_FALSE(engine->Store().HasKey(ProgressKey()));
  EXPECT_FALSE(engine->Store().HasKey("vk"));
  ExpectPauseKeyDead();
}

// The first levels are won by walking into the line; the others need the player's skill, which
// the built-in player's tests hold (AutoplayBinaryTest).
class WalkingLevelOutcome : public LevelOutcome {};

TEST_P(WalkingLevelOutcome, SteppingIntoTheLineOfFireWinsAndSavesProgress) {
  Open(Scene());
  StartLevel();
  ASSERT_TRUE(PlayToOutcome(true)) << "no outcome";
  ASSERT_TRUE(Shown(level::kWinPanel)) << "the level was lost";
  EXPECT_FALSE(Shown(level::kLosePanel));
  EXPECT_FALSE(Get<game::CollisionHit>(level::kBullet).isPresident);

  EXPECT_EQ(engine->Store().GetInt(ProgressKey(), -1), 1);
  EXPECT_EQ(engine->Store().GetInt("vk", -1), 1);
  // Flushed by the win itself, in this frame: the progress is on disk while "vk", written after
  // the flush, is not yet.
  auto disk = StoreOnDisk();
  EXPECT_EQ(disk->GetInt(ProgressKey(), -1), 1);
  EXPECT_FALSE(disk->HasKey("vk"));

  EXPECT_EQ(engine->TimeScale(), 0.0);
  EXPECT_EQ(engine->Audio().Listener().volume, 0.0f);
  EXPECT_TRUE(engine->Cursor().visible);
  EXPECT_EQ(engine->Cursor().lockState, engine::CursorLockMode::None);
  ExpectPauseKeyDead();
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelOutcome, ::testing::ValuesIn(LevelNumbers()),
                         [](const auto& info) { return std::string(LevelScene(info.param)); });
INSTANTIATE_TEST_SUITE_P(Levels, WalkingLevelOutcome, ::testing::Values(1, 2),
                         [](const auto& info) { return std::string(LevelScene(info.param)); });

}  // namespace
}  // namespace gametest
