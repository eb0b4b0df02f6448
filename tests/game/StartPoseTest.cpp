// The level's Start click leaves the player's ragdoll standing: however the click's press and
// release fall into frames, the arms stay where the standing pose holds them in the first frames
// of play, the ragdoll stays posed and the animator stays in its idle; the next click jumps.
#include <algorithm>
#include <array>
#include <cmath>
#include <ostream>
#include <string>

#include "GameFixture.h"
#include "engine/Ui.h"
#include "engine/physics/Animator.h"
#include "ragdoll/Ragdoll.h"

namespace gametest {
namespace {

using engine::Vec3;

constexpr std::array<const char*, 4> kArms = {"UpperArmL", "LowerArmL", "UpperArmR", "LowerArmR"};

struct StartClick {
  int level;
  bool oneFrame;  // press and release reach the same frame (a quick click in a slow frame)
};

void PrintTo(const StartClick& c, std::ostream* os) {
  *os << "Level" << c.level << (c.oneFrame ? ", press and release in one frame" : ", press and release apart");
}

class StartPose : public GameTest, public ::testing::WithParamInterface<StartClick> {
 protected:
  // Where each arm limb is from the spine's, in the character's own axes.
  std::array<Vec3, kArms.size()> ArmsFromSpine(const ragdoll::Ragdoll& r) {
    const engine::Quat facing = engine::Conjugate(r.Object().GetTransform().Rotation());
    const Vec3 spine = r.LimbBody("Spine")->Position();
    std::array<Vec3, kArms.size()> out;
    for (std::size_t i = 0; i < kArms.size(); ++i)
      out[i] = engine::Rotate(facing, r.LimbBody(kArms[i])->Position() - spine);
    return out;
  }
};

TEST_P(StartPose, TheArmsStayInTheStandingPoseAfterTheStartClick) {
  const StartClick& c = GetParam();
  Open(LevelScene(c.level));
  Frames(10);
  auto& ragdoll = Get<ragdoll::Ragdoll>(level::kPlayer);
  auto& animator = Get<engine::Animator>(level::kPlayer);
  const auto standing = ArmsFromSpine(ragdoll);

  const engine::Vec2 at = Get<engine::UiButton>(level::kStartButton).ScreenRect().Center();
  auto quickClick = [&] {
    backend->MoveTo(at);
    backend->SetMouseButton(0, true);
    backend->SetMouseButton(0, false);
    Frames(1);
  };
  if (c.oneFrame) {
    quickClick();
  } else {
    Click(level::kStartButton);
  }
  ASSERT_FALSE(Shown(level::kStartButton)) << "the click did not start the level";

  // The idle's breathing moves the hands by about a centimetre; the jump's raised arms by decimetres.
  constexpr float kTolerance = 0.05f;
  float worst = 0;
  int limpFrames = 0;
  std::string leftIdleFor;
  for (int frame = 0; frame < 45; ++frame) {
    Frames(1);
    const auto now = ArmsFromSpine(ragdoll);
    for (std::size_t i = 0; i < kArms.size(); ++i) worst = std::max(worst, engine::Length(now[i] - standing[i]));
    if (ragdoll.IsDead()) ++limpFrames;
    if (leftIdleFor.empty() && animator.CurrentState() != "Idle") leftIdleFor = animator.CurrentState();
  }
  EXPECT_EQ(limpFrames, 0) << "the ragdoll went limp";
  EXPECT_EQ(leftIdleFor, "") << "the animator left its idle";
  EXPECT_LE(worst, kTolerance) << "an arm moved " << worst << " m from the standing pose";

  // The same click in play, where the button was, is a jump.
  quickClick();
  Frames(1);
  EXPECT_EQ(animator.CurrentState(), "Jump") << "a click in play no longer jumps";
}

INSTANTIATE_TEST_SUITE_P(Levels, StartPose,
                         ::testing::Values(StartClick{1, true}, StartClick{1, false}, StartClick{6, true},
                                           StartClick{11, true}),
                         [](const auto& info) {
                           return "Level" + std::to_string(info.param.level) +
                                  (info.param.oneFrame ? "OneFrame" : "TwoFrames");
                         });

}  // namespace
}  // namespace gametest
