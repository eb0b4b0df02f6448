#include "ragdoll/FollowCamera.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "engine/Engine.h"
#include "engine/Registry.h"
#include "engine/Rendering.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace ragdoll {

using engine::Vec3;

namespace {

// What the camera looks through: the target with what hangs below it or shares its collision
// group (its ragdoll limbs), and every body physics moves.
bool LookedThrough(const engine::GameObject& o, const engine::GameObject* target, std::uint32_t group,
                   const engine::PhysicsWorld& world) {
  for (const engine::GameObject* p = &o; p; p = p->Parent())
    if (p == target) return true;
  if (group != 0 && world.CollisionGroup(o) == group) return true;
  const auto* body = o.GetComponent<engine::RigidBody>();
  return body && body->Enabled() && !body->isKinematic && body->mass > 0;
}

}  // namespace

void FollowCamera::Describe(engine::ComponentFields<FollowCamera>& fields) {
  fields.Field("target", &FollowCamera::target)
      .Field("isMobile", &FollowCamera::isMobile)
      .Field("lookPad", &FollowCamera::lookPad)
      .Field("distance", &FollowCamera::distance)
      .Field("height", &FollowCamera::height)
      .Field("yaw", &FollowCamera::yaw)
      .Field("pitch", &FollowCamera::pitch)
      .Field("minPitch", &FollowCamera::minPitch)
      .Field("maxPitch", &FollowCamera::maxPitch)
      .Field("mouseSensitivity", &FollowCamera::mouseSensitivity)
      .Field("lookPadSensitivity", &FollowCamera::lookPadSensitivity)
      .Field("orbitButton", &FollowCamera::orbitButton)
      .Field("followSharpness", &FollowCamera::followSharpness)
      .Field("avoidObstacles", &FollowCamera::avoidObstacles)
      .Field("clearance", &FollowCamera::clearance)
      .Field("floorHeight", &FollowCamera::floorHeight);
}

void FollowCamera::Start() { LateUpdate(); }

bool FollowCamera::Looking(const engine::Cursor& cursor, const engine::Input& in) const {
  if (orbitButton >= 0 && in.GetMouseButton(orbitButton)) return true;
  if (cursor.lockState != engine::CursorLockMode::Locked) return false;
  // A locked cursor the page did not capture still moves over the page: it looks while dragged.
  return !in.CursorFree() || in.GetMouseButton(0);
}

float FollowCamera::ProbeRadius() const {
  float reach = 0;
  if (const auto* cam = Object().GetComponent<engine::Camera>()) {
    const engine::Screen& screen = GetEngine().Screen();
    const float aspect =
        screen.height > 0 ? static_cast<float>(screen.width) / static_cast<float>(screen.height) : 1.0f;
    const float t = std::tan(cam->fieldOfView * 0.5f * std::numbers::pi_v<float> / 180.0f);
    // From the eye to a corner of the near plane.
    reach = cam->nearPlane * std::sqrt(1 + t * t * (1 + aspect * aspect));
  }
  return reach + std::max(clearance, 0.0f);
}

float FollowCamera::FreeDistance(Vec3 back, float radius) const {
  float d = std::max(distance, 0.0f);
  if (avoidObstacles && d > 0) {
    if (auto* world = GetEngine().FindService<engine::PhysicsWorld>()) {
      const engine::GameObject* t = target.Get();
      const std::uint32_t group = t ? world->CollisionGroup(*t) : 0;
      auto hit = world->SphereCast(focus_, focus_ + back * d, radius,
                                   [&](const engine::GameObject& o) { return LookedThrough(o, t, group, *world); });
      if (hit) d = hit->distance;
    }
  }
  // The floor holds even where no body says so (a scene without a ground collider, or the sweep
  // switched off): stay on the line of sight, only nearer.
  const float lowest = floorHeight + radius;
  if (back.y < 0 && focus_.y + back.y * d < lowest) d = std::clamp((focus_.y - lowest) / -back.y, 0.0f, d);
  return d;
}

void FollowCamera::LateUpdate() {
  engine::Engine& e = GetEngine();
  const engine::Input& in = e.Input();
  engine::Vec2 turn;
  if (isMobile) {
    if (OnScreenLookPad* pad = lookPad.Get()) turn = pad->Delta() * lookPadSensitivity;
  } else if (Looking(e.Cursor(), in)) {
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
  const Vec3 back = -engine::Rotate(view, {0, 0, 1});
  const float radius = ProbeRadius();
  currentDistance_ = FreeDistance(back, radius);
  Vec3 at = focus_ + back * currentDistance_;
  // A look-at point itself under the floor line (a target that fell below it) lifts the camera off
  // the line of sight.
  at.y = std::max(at.y, floorHeight + radius);
  engine::Transform& me = GetTransform();
  me.SetRotation(view);
  me.SetPosition(at);
}

}  // namespace ragdoll
