/*
 * Walks a rigid body by setting its velocity. Move only stores a request; the next FixedUpdate
 * probes the ground, turns the request into velocity and yaw, and works out the forward and turn
 * amounts. A move stays in force until another replaces it, while a jump request lasts for one
 * step.
 */
#include "ragdoll/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "PoseMath.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace ragdoll {

using engine::Vec3;

namespace {
constexpr float kPi = 3.14159265f;
// Keeps turns on the short way round: from yaw 3.0 to -3.0 the difference of -6.0 becomes about
// 0.28.
float WrapAngle(float a) {
  while (a > kPi) a -= 2 * kPi;
  while (a < -kPi) a += 2 * kPi;
  return a;
}
}  // namespace

void CharacterController::Describe(engine::ComponentFields<CharacterController>& fields) {
  fields.Field("moveSpeed", &CharacterController::moveSpeed)
      .Field("turnSpeed", &CharacterController::turnSpeed)
      .Field("jumpPower", &CharacterController::jumpPower)
      .Field("groundCheckDistance", &CharacterController::groundCheckDistance);
}

engine::RigidBody* CharacterController::Body() const { return Object().GetComponent<engine::RigidBody>(); }

void CharacterController::Awake() {
  engine::RigidBody* rb = Body();
  if (!rb) {
    engine::Log::Error("CharacterController on '" + Object().Name() + "' needs a RigidBody on the same object");
    return;
  }
  rb->SetFreezeRotation(true);
  // Friction would eat a share of every step's walking speed; the controller stops the body.
  for (auto* c : Object().GetComponents<engine::Collider>()) {
    c->friction = 0;
    c->Refresh();
  }
}

void CharacterController::Move(Vec3 move, bool jump) {
  move.y = 0;
  // Only shortens, so a half-tilted stick still walks at half speed; {3, 0, 4} becomes {0.6, 0,
  // 0.8}.
  if (float l = engine::Length(move); l > 1) move = move / l;
  move_ = move;
  // A press must survive later calls without one until the next physics step reads it.
  jump_ = jump_ || jump;
}

void CharacterController::CheckGround() {
  auto* world = GetEngine().FindService<engine::PhysicsWorld>();
  grounded_ = false;
  if (!world) return;
  const engine::GameObject* self = &Object();
  std::uint32_t group = world->CollisionGroup(*self);
  Vec3 feet = GetTransform().Position();
  // Starts a little above the feet so the ray does not begin inside the floor, and skips the
  // character and its own limbs.
  auto hit = world->Raycast(
      feet + Vec3{0, 0.1f, 0}, feet - Vec3{0, groundCheckDistance, 0},
      [&](const engine::GameObject& o) { return &o == self || (group != 0 && world->CollisionGroup(o) == group); });
  grounded_ = hit.has_value();
  groundNormal_ = hit ? hit->normal : Vec3{0, 1, 0};
}

void CharacterController::FixedUpdate() {
  engine::RigidBody* rb = Body();
  if (!rb) return;
  const float dt = static_cast<float>(engine::Time::kFixedDelta);
  CheckGround();
  Vec3 v = rb->Velocity();
  // In the air the horizontal velocity is left alone, so a jump keeps its course.
  if (grounded_) {
    v.x = move_.x * moveSpeed;
    v.z = move_.z * moveSpeed;
    // Only from standing or falling, so one press never stacks two jumps.
    if (jump_ && v.y <= 0.5f) {
      v.y = jumpPower;
      grounded_ = false;
    }
  }
  // Dropped even in the air, so a press made there is not saved up for the landing.
  jump_ = false;
  rb->SetVelocity(v);

  float amount = engine::Length(move_);
  forward_ = std::min(amount, 1.0f);
  turn_ = 0;
  if (amount > 0.01f) {
    float yaw = detail::Yaw(rb->Rotation());
    float want = std::atan2(move_.x, move_.z);
    float delta = WrapAngle(want - yaw);
    float maxTurn = turnSpeed * kPi / 180.0f * dt;
    // At turnSpeed 360 and a step of 0.02 s this allows 7.2 degrees; turn_ is then 1 or -1 until
    // the last, partial step.
    float stepTurn = std::clamp(delta, -maxTurn, maxTurn);
    turn_ = maxTurn > 0 ? stepTurn / maxTurn : 0;
    if (stepTurn != 0) rb->Teleport(rb->Position(), engine::AxisAngle({0, 1, 0}, yaw + stepTurn));
  }
}

void CharacterController::OnDisable() {
  move_ = {};
  jump_ = false;
  forward_ = turn_ = 0;
  if (engine::RigidBody* rb = Body(); rb && rb->HasBody()) {
    Vec3 v = rb->Velocity();
    rb->SetVelocity({0, v.y, 0});
  }
}

}  // namespace ragdoll
