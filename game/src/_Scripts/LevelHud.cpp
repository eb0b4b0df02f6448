#include "_Scripts/LevelHud.h"

#include <cmath>
#include <cstdio>

#include "_Scripts/Quest.h"
#include "_Scripts/SceneObjects.h"
#include "_Scripts/ShooterControll.h"
#include "engine/Registry.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "generated/SceneNames.h"

namespace game {
namespace {

// The rotation of a camera at `from` looking at `to` (yaw about y, then pitch, as the follow
// camera composes them).
engine::Quat LookAt(engine::Vec3 from, engine::Vec3 to) {
  const engine::Vec3 d = to - from;
  const float flat = std::sqrt(d.x * d.x + d.z * d.z);
  const float yaw = std::atan2(d.x, d.z) * 57.2957795f;
  const float pitch = std::atan2(-d.y, flat) * 57.2957795f;
  return engine::FromEulerDegrees({pitch, yaw, 0});
}

float Smooth(float t) { return t * t * (3 - 2 * t); }

// `wanted`, or nearer to `look` where a wall or a crate is in the way (bodies that move are
// looked through: the characters, their limbs, the projectile).
engine::Vec3 ClearOf(engine::Engine& e, engine::Vec3 look, engine::Vec3 wanted) {
  constexpr float kRadius = 0.3f, kGap = 0.05f;
  auto* world = e.FindService<engine::PhysicsWorld>();
  const engine::Vec3 d = wanted - look;
  const float length = engine::Length(d);
  if (!world || length < 1e-3f) return wanted;
  auto hit = world->SphereCast(look, wanted, kRadius, [](const engine::GameObject& o) {
    auto* body = o.GetComponent<engine::RigidBody>();
    return body && !body->isKinematic;
  });
  if (!hit) return wanted;
  return look + d * (std::max(0.0f, hit->distance - kGap) / length);
}

}  // namespace

void LevelHud::Describe(engine::ComponentFields<LevelHud>& fields) {
  fields.Field("levelNumber", &LevelHud::levelNumber)
      .Field("levelValue", &LevelHud::levelValue)
      .Field("shotValue", &LevelHud::shotValue)
      .Field("shotTimer", &LevelHud::shotTimer)
      .Field("shooter", &LevelHud::shooter);
}

void LevelHud::Start() {
  if (auto* text = levelValue.Get()) text->text = std::to_string(levelNumber);
  Update();
}

void LevelHud::Update() {
  ShooterControll* s = shooter.Get();
  if (!s) return;
  Show(shotTimer, !s->shot);
  if (auto* text = shotValue.Get()) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%.1f", std::max(0.0, s->SecondsToShot()));
    text->text = buffer;
  }
}

void GateCamera::Describe(engine::ComponentFields<GateCamera>& fields) {
  fields.Field("shooter", &GateCamera::shooter)
      .Field("president", &GateCamera::president)
      .Field("duration", &GateCamera::duration)
      .Field("pinnedAt", &GateCamera::pinnedAt);
}

void GateCamera::Start() { startedAt_ = GetEngine().Time().unscaledTime; }

void GateCamera::LateUpdate() {
  if (done_) return;
  auto& e = GetEngine();
  engine::GameObject* game = e.Find(names::level::kGame);
  Quest* quest = game ? game->GetComponent<Quest>() : nullptr;
  engine::GameObject* from = shooter.Get();
  engine::GameObject* to = president.Get();
  const float t = pinnedAt >= 0  ? std::min(pinnedAt, 0.999f)
                  : duration > 0 ? static_cast<float>((e.Time().unscaledTime - startedAt_) / duration)
                                 : 1;
  if (!quest || quest->started || !from || !to || t >= 1) {
    done_ = true;  // the follow camera has had the camera all along; it keeps it
    return;
  }
  // The follow camera has placed the camera this frame: that is where the move ends.
  engine::Transform& me = GetTransform();
  const engine::Vec3 endPosition = me.Position();
  const engine::Quat endRotation = me.Rotation();
  const engine::Vec3 a = from->GetTransform().Position(), b = to->GetTransform().Position();
  const engine::Vec3 middle = (a + b) * 0.5f;
  const float side = endPosition.z > middle.z ? 1.0f : -1.0f;
  // Three shots: over the shooter's shoulder, the whole line from the side, then the player's view.
  const engine::Vec3 shoulder = ClearOf(e, a + engine::Vec3{-1, 1.5f, 0}, a + engine::Vec3{-2.5f, 2.2f, side * 1.2f});
  // Steep enough to look over the walls between the player's side and the line.
  const float across = 4 + 0.3f * engine::Length(b - a);
  const engine::Vec3 wide =
      ClearOf(e, middle + engine::Vec3{0, 3, 0}, middle + engine::Vec3{0, 1 + 1.25f * across, side * across});
  engine::Vec3 position;
  engine::Quat rotation;
  if (t < 0.35f) {
    const float u = Smooth(t / 0.35f);
    position = shoulder + (wide - shoulder) * u;
    rotation = engine::Slerp(LookAt(shoulder, b + engine::Vec3{0, 1, 0}), LookAt(wide, middle), u);
  } else if (t < 0.6f) {
    position = wide;
    rotation = LookAt(wide, middle);
  } else {
    const float u = Smooth((t - 0.6f) / 0.4f);
    position = wide + (endPosition - wide) * u;
    rotation = engine::Slerp(LookAt(wide, middle), endRotation, u);
  }
  me.SetPosition(position);
  me.SetRotation(rotation);
}

}  // namespace game
