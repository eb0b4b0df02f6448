// The animator's state machine: trigger and parameter transitions, clips played through,
// cross-fades, and stepping with the fixed steps.
#include <cmath>
#include <stdexcept>

#include "PhysicsFixture.h"

namespace physicstest {
namespace {

using engine::AnimatorController;
using engine::ConditionKind;

// The x angle (degrees) of a rotation about x.
float AngleX(engine::Quat q) { return 2 * std::atan2(q.x, q.w) * 180.0f / 3.14159265f; }

AnimatorController ArmController() {
  AnimatorController c;
  c.bones = {"Arm"};
  engine::AnimationClip rest{"Rest", 1, true, {{"Arm", {{0, {0, 0, 0}, {}}}}}};
  engine::AnimationClip raise{"Raise", 0.5f, false, {{"Arm", {{0, {0, 0, 0}, {}}, {0.5f, {90, 0, 0}, {0, 1, 0}}}}}};
  engine::AnimationClip lean{"Lean", 1, true, {{"Arm", {{0, {30, 0, 0}, {}}}}, {"Unknown", {{0, {10, 0, 0}, {}}}}}};
  c.states = {{"Rest", rest, 1}, {"Raise", raise, 1}, {"Lean", lean, 1}};
  c.transitions = {{"", "Raise", {{"Up", ConditionKind::Trigger, 0}}, false, 0},
                   {"Raise", "Rest", {}, true, 0.2f},
                   {"Rest", "Lean", {{"Lean", ConditionKind::Greater, 0.5f}}, false, 0}};
  return c;
}

TEST_F(PhysicsFixture, AnimatorFollowsTriggersClipEndsAndParameters) {
  auto& anim = Make("Arm", {})->AddComponent<engine::Animator>();
  anim.animatePhysics = false;  // driven by hand here
  anim.SetController(ArmController());
  EXPECT_EQ(anim.CurrentState(), "Rest");

  anim.SetTrigger("Up");
  anim.Advance(0.25f);
  EXPECT_EQ(anim.CurrentState(), "Raise");
  EXPECT_FALSE(anim.IsTriggerSet("Up"));
  EXPECT_NEAR(AngleX(anim.Pose("Arm").rotation), 45.0f, 0.5f);  // halfway through the clip
  EXPECT_NEAR(anim.Pose("Arm").offset.y, 0.5f, 1e-4f);

  anim.Advance(0.25f);  // the clip has played through
  anim.Advance(0.1f);   // half of the 0.2 s cross-fade back to rest
  EXPECT_EQ(anim.CurrentState(), "Rest");
  EXPECT_TRUE(anim.InTransition());
  EXPECT_NEAR(AngleX(anim.Pose("Arm").rotation), 45.0f, 1.0f);
  anim.Advance(0.2f);
  EXPECT_NEAR(AngleX(anim.Pose("Arm").rotation), 0.0f, 0.1f);

  anim.SetTrigger("Up");  // from any state, also back into the state it is in
  anim.Advance(0.1f);
  anim.SetTrigger("Up");
  anim.Advance(0.1f);
  EXPECT_EQ(anim.CurrentState(), "Raise");
  EXPECT_NEAR(anim.StateTime(), 0.1f, 1e-5f);
  EXPECT_EQ(anim.TriggerCount("Up"), 3);

  anim.Play("Rest");
  anim.SetFloat("Lean", 1);
  anim.Advance(0.02f);
  EXPECT_EQ(anim.CurrentState(), "Lean");
  EXPECT_NEAR(AngleX(anim.Pose("Arm").rotation), 30.0f, 0.1f);
  EXPECT_EQ(anim.Pose("Unknown").rotation, engine::Quat{});  // no such channel: rest pose
  EXPECT_THROW(anim.Play("Fly"), std::invalid_argument);
}

TEST_F(PhysicsFixture, AnimatorByLibraryNameAdvancesWithFixedSteps) {
  engine::AnimatorLibrary::Register("ArmTest", ArmController());
  auto& anim = Make("Arm", {})->AddComponent<engine::Animator>();
  anim.controller = "ArmTest";
  Steps(1);  // first frame: starts
  anim.SetTrigger("Up");
  Steps(10);
  EXPECT_EQ(anim.CurrentState(), "Raise");
  EXPECT_NEAR(anim.StateTime(), 0.2f, 1e-4f);
  eng->SetTimeScale(0);  // no fixed steps, no animation
  Steps(10);
  EXPECT_NEAR(anim.StateTime(), 0.2f, 1e-4f);

  auto& missing = Make("Other", {})->AddComponent<engine::Animator>();
  missing.controller = "NoSuchController";
  missing.Advance(0.1f);  // logs the missing name, keeps the rest pose
  EXPECT_FALSE(missing.HasController());
  EXPECT_EQ(missing.CurrentState(), "");
}

}  // namespace
}  // namespace physicstest
