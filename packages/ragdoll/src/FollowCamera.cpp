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
      .Field("floorHeight", &FollowCamera::floorHeight)
      .Field("framed", &FollowCamera::framed)
      .Field("framedHeight", &FollowCamera::framedHeight)
      .Field("maxDistance", &FollowCamera::maxDistance)
      .Field("clearTop", &FollowCamera::clearTop)
      .Field("clearBottom", &FollowCamera::clearBottom)
      .Field("clearBottomMobile", &FollowCamera::clearBottomMobile)
      .Field("clearSide", &FollowCamera::clearSide);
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

float FollowCamera::FreeAlong(Vec3 from, Vec3 dir, float wanted, float radius) const {
  float d = std::max(wanted, 0.0f);
  if (avoidObstacles && d > 0) {
    if (auto* world = GetEngine().FindService<engine::PhysicsWorld>()) {
      const engine::GameObject* t = target.Get();
      const std::uint32_t group = t ? world->CollisionGroup(*t) : 0;
      auto hit = world->SphereCast(from, from + dir * d, radius,
                                   [&](const engine::GameObject& o) { return LookedThrough(o, t, group, *world); });
      if (hit) d = hit->distance;
    }
  }
  return d;
}

float FollowCamera::FreeDistance(Vec3 back, float radius, float wanted) const {
  float d = FreeAlong(focus_, back, wanted, radius);
  // The floor holds even where no body says so (a scene without a ground collider, or the sweep
  // switched off): stay on the line of sight, only nearer.
  const float lowest = floorHeight + radius;
  if (back.y < 0 && focus_.y + back.y * d < lowest) d = std::clamp((focus_.y - lowest) / -back.y, 0.0f, d);
  return d;
}

Vec3 FollowCamera::FramedFocus(Vec3 targetFocus) const {
  Vec3 lo = targetFocus, hi = targetFocus;
  for (const engine::GameObjectRef& ref : framed)
    if (const engine::GameObject* o = ref.Get(); o && o->ActiveInHierarchy()) {
      const Vec3 p = o->GetTransform().Position();
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y + framedHeight), std::max(hi.z, p.z)};
    }
  return (lo + hi) * 0.5f;
}

float FollowCamera::FramingDistance(engine::Quat view) const {
  const auto* cam = Object().GetComponent<engine::Camera>();
  const engine::GameObject* t = target.Get();
  if (!cam || !t || framed.empty()) return distance;
  const engine::Screen& screen = GetEngine().Screen();
  const float aspect = screen.height > 0 ? static_cast<float>(screen.width) / static_cast<float>(screen.height) : 1;
  const float tanY = std::tan(cam->fieldOfView * 0.5f * std::numbers::pi_v<float> / 180.0f), tanX = tanY * aspect;
  // The clear part of the view in normalised coordinates (-1..1, y up).
  const float bottom = isMobile ? clearBottomMobile : clearBottom;
  const float xMax = 1 - 2 * clearSide, yMax = 1 - 2 * clearTop, yMin = -1 + 2 * bottom;
  const Vec3 right = engine::Rotate(view, {1, 0, 0}), up = engine::Rotate(view, {0, 1, 0}),
             forward = engine::Rotate(view, {0, 0, 1});
  float d = distance;
  // A point x to the right of the look-at point and z beyond it shows inside the limit `m` from
  // a distance of at least x / (m tan) - z.
  auto fit = [&](Vec3 p) {
    const Vec3 q = p - focus_;
    const float x = std::fabs(engine::Dot(q, right)), y = engine::Dot(q, up), z = engine::Dot(q, forward);
    d = std::max(d, x / (xMax * tanX) - z);
    d = std::max(d, y > 0 ? y / (yMax * tanY) - z : y / (yMin * tanY) - z);
  };
  auto character = [&](const engine::GameObject& o) {
    const Vec3 p = o.GetTransform().Position();
    for (float h : {0.0f, framedHeight})
      for (float side : {-0.4f, 0.4f}) fit(p + Vec3{0, h, 0} + right * side);
  };
  character(*t);
  for (const engine::GameObjectRef& ref : framed)
    if (const engine::GameObject* o = ref.Get(); o && o->ActiveInHierarchy()) character(*o);
  return std::min(d, std::max(maxDistance, distance));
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
  const Vec3 head = t->GetTransform().Position() + Vec3{0, height, 0};
  const float radius = ProbeRadius();
  // The middle of what is framed may lie in a wall: the look-at point stops short of it, on the
  // way from the target's, which is always in the open.
  Vec3 goal = FramedFocus(head);
  if (const float far = engine::Length(goal - head); far > 1e-3f) {
    const Vec3 dir = (goal - head) * (1 / far);
    goal = head + dir * FreeAlong(head, dir, far, radius);
  }
  if (!hasFocus_ || followSharpness <= 0) {
    focus_ = goal;
  } else {
    float k = 1 - std::exp(-followSharpness * static_cast<float>(e.Time().unscaledDeltaTime));
    focus_ = engine::Lerp(focus_, goal, k);
  }
  hasFocus_ = true;
  // Where a wall stands between the framing's place and the look-at point, the camera looks
  // down more steeply, over it, until the view is free or the pitch at its limit.
  // Where none is free, the one that comes nearest to the framing's distance.
  engine::Quat view;
  Vec3 back;
  float bestShare = -1;
  for (float p = pitch;; p = std::min(maxPitch, p + kFramingPitchStep)) {
    const engine::Quat v = engine::FromEulerDegrees({p, yaw, 0});
    const Vec3 b = -engine::Rotate(v, {0, 0, 1});
    const float wanted = FramingDistance(v);
    const float free = FreeDistance(b, radius, wanted);
    const float share = wanted > 0 ? free / wanted : 1;
    if (share > bestShare) {
      bestShare = share;
      view = v;
      back = b;
      currentDistance_ = free;
    }
    if (framed.empty() || share >= 0.9f || p >= maxPitch) break;
  }
  Vec3 at = focus_ + back * currentDistance_;
  // A look-at point itself under the floor line (a target that fell below it) lifts the camera off
  // the line of sight.
  at.y = std::max(at.y, floorHeight + radius);
  engine::Transform& me = GetTransform();
  me.SetRotation(view);
  me.SetPosition(at);
}

}  // namespace ragdoll
