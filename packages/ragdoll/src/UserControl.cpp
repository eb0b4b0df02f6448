/*
 * Turns keys or the on-screen joystick into a horizontal move relative to the camera's heading and
 * passes it, with a jump flag, to the character controller on every update. Disabling sends a zero
 * move, since no later update would replace the last one.
 */
#include "ragdoll/UserControl.h"

#include "engine/Engine.h"
#include "engine/Registry.h"
#include "engine/Rendering.h"

namespace ragdoll {

using engine::Key;
using engine::Vec3;

void UserControl::Describe(engine::ComponentFields<UserControl>& fields) {
  fields.Field("isMobile", &UserControl::isMobile)
      .Field("character", &UserControl::character)
      .Field("joystick", &UserControl::joystick)
      .Field("cameraObject", &UserControl::cameraObject)
      .Field("jumpKey", &UserControl::jumpKey);
}

// The assigned controller wins over one on the same object; the result can be null, so callers
// check it.
CharacterController* UserControl::Character() const {
  if (CharacterController* c = character.Get()) return c;
  return Object().GetComponent<CharacterController>();
}

void UserControl::Update() {
  engine::Engine& e = GetEngine();
  const engine::Input& in = e.Input();
  float h = 0, v = 0;
  if (isMobile) {
    if (OnScreenJoystick* j = joystick.Get()) {
      h = j->Value().x;
      v = j->Value().y;
    }
  } else {
    // Opposite keys cancel to 0, and holding D with the right arrow still gives 1.
    h = static_cast<float>((in.GetKey(Key::D) || in.GetKey(Key::RightArrow)) -
                           (in.GetKey(Key::A) || in.GetKey(Key::LeftArrow)));
    v = static_cast<float>((in.GetKey(Key::W) || in.GetKey(Key::UpArrow)) -
                           (in.GetKey(Key::S) || in.GetKey(Key::DownArrow)));
  }
  Vec3 forward{0, 0, 1}, right{1, 0, 0};
  engine::GameObject* cam = cameraObject.Get();
  if (!cam) {
    // Looking for the camera walks every component of the scene, ragdoll limbs included: the
    // one found is kept for as long as it stays enabled.
    engine::Camera* found = foundCamera_.Get();
    if (!found || found->Destroyed() || !found->IsActiveAndEnabled()) {
      auto cams = e.FindComponents<engine::Camera>();
      found = cams.empty() ? nullptr : cams.front();
      foundCamera_ = found;
    }
    if (found) cam = &found->Object();
  }
  if (cam) {
    Vec3 f = cam->GetTransform().Forward();
    f.y = 0;
    // A camera looking straight down has almost no horizontal part to normalize, so the world axes
    // stay in use.
    if (engine::Length(f) > 1e-3f) {
      forward = engine::Normalize(f);
      right = engine::Cross({0, 1, 0}, forward);  // +x for a camera facing +z
    }
  }
  move_ = forward * v + right * h;
  // W with D gives a length of about 1.41, cut to 1; a half-tilted joystick keeps its smaller
  // value.
  if (float l = engine::Length(move_); l > 1) move_ = move_ / l;
  bool jump = jumpKey != Key::None && !isMobile && in.GetKeyDown(jumpKey);
  if (CharacterController* c = Character()) c->Move(move_, jump);
}

void UserControl::OnDisable() {
  move_ = {};
  if (CharacterController* c = Character()) c->Move({}, false);
}

}  // namespace ragdoll
