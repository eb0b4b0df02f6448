// Ragdolls in the sandbox: hit while alive, limp while dead, back on their feet after.
#include <algorithm>
#include <cmath>

#include "SandboxFixture.h"
#include "engine/Rendering.h"
#include "ragdoll/HumanoidAnimation.h"

namespace ragdolltest {
namespace {

TEST_F(SandboxFixture, LaunchedSphereHitsTheStandingRagdollWhichStaysOnItsFeet) {
  auto* shot = Obj("Projectile");
  auto& shotLog = shot->AddComponent<HitLog>();
  auto& presidentLog = Obj("President")->AddComponent<HitLog>();  // fed by its limbs
  Seconds(0.6);
  EXPECT_GE(shotLog.Count("President"), 1);
  EXPECT_GE(presidentLog.Count("Bullet"), 1);
  EXPECT_LT(shot->GetComponent<engine::RigidBody>()->Velocity().x, 20.0f);  // stopped, not passed through
  EXPECT_LT(shot->GetTransform().Position().x, 4.0f);

  ragdoll::Ragdoll* r = President();
  EXPECT_FALSE(r->IsDead());
  Seconds(1.0);
  EXPECT_LT(r->PoseError(), 0.03f);
  EXPECT_NEAR(HeadHeight(r), 1.62f, 0.05f);
}

TEST_F(SandboxFixture, LimbsAreTaggedBodiesThatNeverTouchTheirOwnCharacter) {
  Seconds(0.1);
  ragdoll::Ragdoll* player = Comp<ragdoll::Ragdoll>("Player");
  ASSERT_TRUE(player->Built());
  auto& world = eng->GetService<engine::PhysicsWorld>();
  for (const char* bone : ragdoll::kBoneNames) {
    engine::GameObject* limb = player->Limb(bone);
    ASSERT_NE(limb, nullptr) << bone;
    EXPECT_EQ(limb->Tag(), "Player");
    EXPECT_FALSE(world.Touching(*limb, *Obj("Player"))) << bone;
  }
  EXPECT_EQ(world.JointCount(), 2u * 10u);  // two ragdolls of eleven limbs
}

TEST_F(SandboxFixture, DeadRagdollFallsAndRecoversToThePoseWhenAlive) {
  ragdoll::Ragdoll* r = President();
  Seconds(0.1);
  float standing = HeadHeight(r);
  Seconds(1.0);
  EXPECT_NEAR(HeadHeight(r), standing, 0.02f);  // alive: stands

  r->state = ragdoll::Ragdoll::State::Dead;  // the way game code switches it
  Seconds(0.04);
  EXPECT_TRUE(r->IsDead());
  Seconds(2.0);
  EXPECT_LT(HeadHeight(r), 0.6f);
  EXPECT_LT(r->LimbBody("Pelvis")->Position().y, 0.5f);
  for (const char* bone : ragdoll::kBoneNames) {  // settled in a heap, not flung apart
    EXPECT_LT(engine::Length(r->LimbBody(bone)->Velocity()), 1.0f) << bone;
    EXPECT_LT(engine::Length(r->LimbBody(bone)->Position() - r->LimbBody("Pelvis")->Position()), 1.2f) << bone;
  }

  r->SetState(ragdoll::Ragdoll::State::Alive);
  Seconds(0.1);
  EXPECT_TRUE(r->IsRecovering());
  EXPECT_GT(r->PoseError(), 0.05f);  // part of the way
  Seconds(0.3);
  EXPECT_FALSE(r->IsRecovering());
  EXPECT_LT(r->PoseError(), 0.03f);
  EXPECT_NEAR(HeadHeight(r), standing, 0.05f);
}

// The limbs follow the bones of the animator's controller as it is now: a new controller that
// lists the bones in another order, with the left arm raised, is followed limb for limb.
TEST_F(SandboxFixture, LimbsFollowTheBonesOfANewController) {
  ragdoll::Ragdoll* r = President();
  Seconds(0.5);
  engine::AnimatorController raised = ragdoll::HumanoidController();
  std::reverse(raised.bones.begin(), raised.bones.end());
  engine::AnimationClip& idle = raised.states.front().clip;
  idle.tracks.push_back({"UpperArmL", {{0, {0, 0, -80}, {}}}});
  r->Object().GetComponent<engine::Animator>()->SetController(raised);
  const float armBefore = r->LimbBody("UpperArmL")->Position().y;
  Seconds(0.5);
  EXPECT_LT(r->PoseError(), 0.03f);
  EXPECT_GT(r->LimbBody("UpperArmL")->Position().y, armBefore + 0.1f);
}

TEST_F(SandboxFixture, HeadWearsItsOwnMaterialAndTheOtherLimbsTheBodys) {
  ragdoll::Ragdoll* suit = President();
  suit->material.color = {0.1f, 0.1f, 0.12f, 1};
  suit->headMaterial = engine::Material{"", {0.95f, 0.8f, 0.65f, 1}, {}};
  ragdoll::Ragdoll* plain = Comp<ragdoll::Ragdoll>("Player");  // no head material: one colour
  Seconds(0.1);
  for (const char* bone : ragdoll::kBoneNames) {
    SCOPED_TRACE(bone);
    bool head = std::string_view(bone) == "Head";
    EXPECT_EQ(suit->Limb(bone)->GetComponent<engine::MeshRenderer>()->material.color,
              head ? suit->headMaterial->color : suit->material.color);
    EXPECT_EQ(plain->Limb(bone)->GetComponent<engine::MeshRenderer>()->material.color, plain->material.color);
  }
}

TEST_F(SandboxFixture, DisabledRagdollTakesItsLimbsOutOfTheWorld) {
  Seconds(0.1);
  ragdoll::Ragdoll* r = President();
  auto& world = eng->GetService<engine::PhysicsWorld>();
  std::size_t bodies = world.BodyCount();
  r->SetEnabled(false);
  Seconds(0.1);
  EXPECT_EQ(world.BodyCount(), bodies - 11);
  EXPECT_FALSE(r->Limb("Head")->ActiveSelf());
  r->SetEnabled(true);
  Seconds(0.1);
  EXPECT_EQ(world.BodyCount(), bodies);
  EXPECT_LT(r->PoseError(), 0.03f);
}

}  // namespace
}  // namespace ragdolltest
