// What a won level leaves for the menu: winning level N stores the key that opens level N + 1,
// for every level, through the game (the win, its store, the menu that reads it next run).
#include <string>

#include "GameFixture.h"
#include "engine/Ui.h"
#include "engine/physics/RigidBody.h"

namespace gametest {
namespace {

class LevelProgress : public GameTest, public ::testing::WithParamInterface<int> {
 protected:
  // Holds the player across the line of fire a little before the President, so the shot hits the
  // player first: a win on every level, whatever skill (a jump, a dive) it asks for.
  void StandInTheLineOfFire() {
    engine::GameObject& player = Object(level::kPlayer);
    const engine::Vec3 bullet = Object(level::kBullet).GetTransform().Position();
    const engine::Vec3 president = Object(level::kPresident).GetTransform().Position();
    const engine::Vec3 at{president.x - 2, bullet.y - 1, bullet.z};  // the feet a metre below the shot
    player.GetComponent<engine::RigidBody>()->Teleport(at, player.GetTransform().Rotation());
  }
  // Which level buttons the menu lets the player press, as a string of 0 and 1 (button 0 first).
  std::string Unlocked() {
    std::string out;
    for (int i = 0; i < names::kLevelCount; ++i)
      out += Get<engine::UiButton>(menu::kLevelButton[i]).interactable ? '1' : '0';
    return out;
  }
};

TEST_P(LevelProgress, WinningALevelUnlocksTheNextOneInTheMenu) {
  const int number = GetParam();
  Open(LevelScene(number));
  StartLevel();
  ASSERT_TRUE(
      Until([&] { return Shown(level::kWinPanel) || Shown(level::kLosePanel); }, 30, [&] { StandInTheLineOfFire(); }))
      << "no outcome";
  ASSERT_TRUE(Shown(level::kWinPanel)) << "the level was lost";

  // Button i opens level i + 1: the first always, and the one after the level won.
  std::string expected(names::kLevelCount, '0');
  expected[0] = '1';
  if (number < names::kLevelCount) expected[number] = '1';
  Reopen(names::kMenuScene);
  Frames(1);
  EXPECT_EQ(Unlocked(), expected);
  EXPECT_EQ(engine->Store().GetInt("Level" + std::to_string(number), 0), 1);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelProgress, ::testing::ValuesIn(LevelNumbers()),
                         [](const auto& info) { return std::string(LevelScene(info.param)); });

}  // namespace
}  // namespace gametest
