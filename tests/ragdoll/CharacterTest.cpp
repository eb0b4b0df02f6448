// The third-person character: walking from keys or the joystick, jumping, the controller's
// switch, the follow camera and the animation it drives.
#include <cmath>

#include "SandboxFixture.h"
#include "engine/Rendering.h"

namespace ragdolltest {
namespace {

using engine::Key;
using engine::Vec3;

struct Walk {
  Key key;
  Vec3 direction;  // camera looks along +z in the sandbox
};

class Walking : public SandboxFixture, public ::testing::WithParamInterface<Walk> {};

TEST_P(Walking, CoversMoveSpeedPerSecondAndFacesTheWayItWalks) {
  const Walk w = GetParam();
  auto* player = Obj("Player");
  auto* controller = Comp<ragdoll::CharacterController>("Player");
  backend->SetKey(w.key, true);
  Seconds(0.5);
  Vec3 from = player->GetTransform().Position();
  Seconds(1.0);
  Vec3 moved = player->GetTransform().Position() - from;
  EXPECT_NEAR(engine::Length(moved), controller->moveSpeed, 0.03f);
  EXPECT_GT(engine::Dot(engine::Normalize(moved), w.direction), 0.999f);
  EXPECT_NEAR(moved.y, 0.0f, 0.01f);
  EXPECT_GT(engine::Dot(player->GetTransform().Forward(), w.direction), 0.99f);
  EXPECT_TRUE(controller->IsGrounded());
  EXPECT_EQ(Comp<engine::Animator>("Player")->CurrentState(), "Walk");

  backend->SetKey(w.key, false);
  Seconds(0.5);
  Vec3 at = player->GetTransform().Position();
  Seconds(0.5);
  EXPECT_LT(engine::Length(player->GetTransform().Position() - at), 1e-3f);  // stops dead
  EXPECT_EQ(Comp<engine::Animator>("Player")->CurrentState(), "Idle");
}

INSTANTIATE_TEST_SUITE_P(Keys, Walking,
                         ::testing::Values(Walk{Key::W, {0, 0, 1}}, Walk{Key::S, {0, 0, -1}}, Walk{Key::D, {1, 0, 0}},
                                           Walk{Key::A, {-1, 0, 0}}, Walk{Key::UpArrow, {0, 0, 1}},
                                           Walk{Key::RightArrow, {1, 0, 0}}));

// With no camera named, directions follow the first enabled camera; when that one is switched
// off, the next one takes over.
TEST_F(SandboxFixture, WithoutANamedCameraWalkingFollowsTheEnabledOne) {
  auto* input = Comp<ragdoll::UserControl>("Player");
  backend->SetKey(Key::W, true);
  Seconds(0.1);
  EXPECT_GT(input->LastMove().z, 0.99f);  // the sandbox camera looks along +z
  auto* side = eng->CreateObject("Side Camera");
  side->GetTransform().localRotation = engine::AxisAngle({0, 1, 0}, 1.5707963f);  // along +x
  side->AddComponent<engine::Camera>();
  Seconds(0.1);
  EXPECT_GT(input->LastMove().z, 0.99f);
  Obj("Main Camera")->GetComponent<engine::Camera>()->SetEnabled(false);
  Seconds(0.1);
  EXPECT_GT(input->LastMove().x, 0.99f);
}

TEST_F(SandboxFixture, JumpLeavesTheGroundAndLandsAgain) {
  auto* player = Obj("Player");
  auto* controller = Comp<ragdoll::CharacterController>("Player");
  Seconds(0.2);
  backend->PressKey(Key::Space);
  float peak = 0;
  bool leftGround = false;
  for (int i = 0; i < 75; ++i) {
    Seconds(0.02);
    peak = std::max(peak, player->GetTransform().Position().y);
    leftGround = leftGround || !controller->IsGrounded();
  }
  // v^2 / 2g for the jump's 5 units per second.
  EXPECT_NEAR(peak, 25.0f / (2 * 9.81f), 0.08f);
  EXPECT_TRUE(leftGround);
  EXPECT_TRUE(controller->IsGrounded());
  EXPECT_NEAR(player->GetTransform().Position().y, 0.0f, 0.01f);
}

TEST_F(SandboxFixture, DisabledControllerIgnoresInputUntilEnabled) {
  auto* player = Obj("Player");
  auto* controller = Comp<ragdoll::CharacterController>("Player");
  controller->SetEnabled(false);
  backend->SetKey(Key::W, true);
  Seconds(1.0);
  EXPECT_NEAR(player->GetTransform().Position().z, -2.0f, 1e-3f);
  controller->SetEnabled(true);
  Seconds(1.0);
  EXPECT_GT(player->GetTransform().Position().z, -2.0f + 2.0f);
}

TEST_F(SandboxFixture, MobileModeWalksWithTheJoystickAndIgnoresKeys) {
  auto* player = Obj("Player");
  auto* input = Comp<ragdoll::UserControl>("Player");
  auto* stick = Comp<ragdoll::OnScreenJoystick>("Joystick");
  input->isMobile = true;
  backend->SetKey(Key::W, true);
  Seconds(0.5);
  EXPECT_NEAR(player->GetTransform().Position().z, -2.0f, 1e-3f);

  engine::Rect r = stick->ScreenRect();
  backend->Touch(3, {r.x + r.width - 2, r.Center().y}, engine::TouchPhase::Began);  // hard right
  Seconds(0.1);
  EXPECT_TRUE(stick->Held());
  EXPECT_GT(stick->Value().x, 0.95f);
  EXPECT_NEAR(stick->Value().y, 0.0f, 0.02f);
  float x0 = player->GetTransform().Position().x;
  Seconds(1.0);
  EXPECT_NEAR(player->GetTransform().Position().x - x0, 2.5f * stick->Value().x, 0.05f);

  // The finger may leave the stick's rectangle and still steer; lifting it stops.
  backend->Touch(3, {r.x + r.width * 0.5f, r.y - 400}, engine::TouchPhase::Moved);
  Seconds(0.1);
  EXPECT_GT(stick->Value().y, 0.95f);
  backend->Touch(3, {r.x, r.y}, engine::TouchPhase::Ended);
  Seconds(0.1);
  EXPECT_FALSE(stick->Held());
  EXPECT_EQ(stick->Value().x, 0.0f);
  EXPECT_EQ(stick->Value().y, 0.0f);
}

TEST_F(SandboxFixture, CameraFollowsAndOrbitsWithMouseOrLookPad) {
  auto* cam = Comp<ragdoll::FollowCamera>("Main Camera");
  auto* camObject = Obj("Main Camera");
  Seconds(0.1);
  Vec3 player = Obj("Player")->GetTransform().Position();
  EXPECT_NEAR(engine::Length(camObject->GetTransform().Position() - (player + Vec3{0, cam->height, 0})), cam->distance,
              1e-3f);

  // Mouse: only while the orbit button is held (or the cursor is locked).
  backend->MoveTo({600, 300});
  Seconds(0.02);
  backend->MoveTo({700, 300});
  Seconds(0.02);
  EXPECT_FLOAT_EQ(cam->yaw, 0.0f);
  backend->SetMouseButton(1, true);
  Seconds(0.02);
  backend->MoveTo({800, 300});
  Seconds(0.02);
  EXPECT_NEAR(cam->yaw, 100 * cam->mouseSensitivity, 1e-3f);
  backend->SetMouseButton(1, false);

  // Mobile: the look pad, and the mouse no longer.
  cam->isMobile = true;
  float yaw = cam->yaw;
  auto* pad = Comp<ragdoll::OnScreenLookPad>("Look Pad");
  engine::Rect r = pad->ScreenRect();
  backend->Touch(5, r.Center(), engine::TouchPhase::Began);
  Seconds(0.02);
  backend->Touch(5, r.Center() + engine::Vec2{40, 0}, engine::TouchPhase::Moved);
  Seconds(0.02);
  EXPECT_NEAR(cam->yaw, yaw + 40 * cam->lookPadSensitivity, 1e-3f);
  // Walking forward then goes where the camera now looks.
  Vec3 look = camObject->GetTransform().Forward();
  EXPECT_GT(look.x, 0.1f);
}

// A locked cursor turns the view as the mouse moves; one the browser did not capture moves over
// the page like a free one, and turns the view only while a button drags it.
TEST_F(SandboxFixture, CameraTurnsWithALockedCursorAndWithAnUncapturedOneOnlyWhileDragged) {
  auto* cam = Comp<ragdoll::FollowCamera>("Main Camera");
  backend->MoveTo({600, 300});
  Seconds(0.02);
  eng->Cursor().lockState = engine::CursorLockMode::Locked;
  float yaw = cam->yaw;
  backend->MoveTo({650, 300});
  Seconds(0.02);
  EXPECT_NEAR(cam->yaw, yaw + 50 * cam->mouseSensitivity, 1e-3f);

  eng->Input().SetCursorFree(true);
  yaw = cam->yaw;
  backend->MoveTo({750, 300});
  Seconds(0.02);
  EXPECT_FLOAT_EQ(cam->yaw, yaw);
  backend->SetMouseButton(0, true);
  Seconds(0.02);
  backend->MoveTo({780, 300});
  Seconds(0.02);
  EXPECT_NEAR(cam->yaw, yaw + 30 * cam->mouseSensitivity, 1e-3f);
  backend->SetMouseButton(0, false);
}

TEST_F(SandboxFixture, HumanoidTriggersPlayJumpAndDiveThenReturnToIdle) {
  auto* anim = Comp<engine::Animator>("President");
  Seconds(0.1);
  EXPECT_EQ(anim->CurrentState(), "Idle");
  anim->SetTrigger("MateyJump");
  Seconds(0.04);
  EXPECT_EQ(anim->CurrentState(), "Jump");
  EXPECT_FALSE(anim->IsTriggerSet("MateyJump"));  // used up
  Seconds(0.8);
  EXPECT_EQ(anim->CurrentState(), "Idle");
  anim->SetTrigger("Dive");
  Seconds(0.3);
  EXPECT_EQ(anim->CurrentState(), "Dive");
  // The alive ragdoll follows the dive: the head drops and goes forward.
  ragdoll::Ragdoll* r = President();
  EXPECT_LT(HeadHeight(r), 1.3f);
  Seconds(1.2);
  EXPECT_EQ(anim->CurrentState(), "Idle");
  EXPECT_EQ(anim->TriggerCount("MateyJump"), 1);
  EXPECT_EQ(anim->TriggerCount("Dive"), 1);
}

}  // namespace
}  // namespace ragdolltest
