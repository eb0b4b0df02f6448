#include "ragdoll/FollowCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"

namespace ragdoll {

using engine::Vec3;

void FollowCamera::Start() { LateUpdate(); }

void FollowCamera::LateUpdate() {
  engine::Engine& e = GetEngine();
  const engine::Input& in = e.Input();
  engine::Vec2 turn;
  if (isMobile) {
    if (OnScreenLookPad* pad = lookPad.Get()) turn = pad->Delta() * lookPadSensitivity;
  } else if (e.Cursor().lockState == engine::CursorLockMode::Locked ||
             (orbitButton >= 0 && in.GetMouseButton(orbitButton))) {
    turn = in.MouseDelta() * mouseSensitivity;
  }
  yaw = std::fmod(yaw + turn.x, 360.0f);
  pitch = std::clamp(pitch + turn.y, minPitch, maxPitch);

  engine::GameObject* t = target.Get();
  if (!t) return;
  Vec3 goal = t->GetTransform().Position() + Vec3{0, height, 0};
  if (!hasFocus_ || followSharpness <= 0) {
    focus_ = goal;
  } else {
    float k = 1 - std::exp(-followSharpness * static_cast<float>(e.Time().unscaledDeltaTime));
    focus_ = engine::Lerp(focus_, goal, k);
  }
  hasFocus_ = true;
  engine::Quat view = engine::FromEulerDegrees({pitch, yaw, 0});
  engine::Transform& me = GetTransform();
  me.SetRotation(view);
  me.SetPosition(focus_ - engine::Rotate(view, {0, 0, 1}) * distance);
}

}  // namespace ragdoll
