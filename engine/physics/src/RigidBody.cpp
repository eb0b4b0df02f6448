/*
 * Forwards velocity, force, pose and setting calls to a Bullet body while body_ is set, and
 * otherwise falls back to pending velocities, the transform or nothing. Enabling and disabling
 * just mark the object dirty in PhysicsWorld. The velocity, force and impulse calls first have the
 * world sync an active object that lacks a body, then test body_ again.
 */
#include "engine/physics/RigidBody.h"

#include <algorithm>

#include "BulletMath.h"
#include "engine/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

using physics_detail::FromBt;
using physics_detail::ToBt;

PhysicsWorld* RigidBody::World() const { return GetEngine().FindService<PhysicsWorld>(); }

void RigidBody::OnEnable() { GetEngine().GetService<PhysicsWorld>().MarkDirty(Object()); }

void RigidBody::OnDisable() {
  if (PhysicsWorld* w = World()) w->MarkDirty(Object());
}

void RigidBody::OnDestroy() {
  if (PhysicsWorld* w = World()) w->Forget(*this);
  body_ = nullptr;
}

namespace {
// Builds the body on first use, so a velocity set in Awake or Start of a just-activated object
// acts on the real body.
btRigidBody* Ensure(RigidBody& rb, btRigidBody* body) {
  // `body` is a copy of the pointer made before the sync, so it cannot show a new body; callers
  // ignore the result and test body_.
  if (body || rb.Destroyed() || !rb.IsActiveAndEnabled()) return body;
  rb.GetEngine().GetService<PhysicsWorld>().SyncNow(rb.Object());
  return nullptr;  // the caller re-reads body_
}
}  // namespace

Vec3 RigidBody::Velocity() const { return body_ ? FromBt(body_->getLinearVelocity()) : pendingVelocity_; }

void RigidBody::SetVelocity(Vec3 velocity) {
  Ensure(*this, body_);
  if (!body_) {
    pendingVelocity_ = velocity;
    return;
  }
  if (body_->isStaticOrKinematicObject()) return;
  body_->setLinearVelocity(ToBt(velocity));
  // Bullet does not move a sleeping body, so a new velocity would have no effect without waking
  // it.
  body_->activate(true);
}

Vec3 RigidBody::AngularVelocity() const {
  return body_ ? FromBt(body_->getAngularVelocity()) : pendingAngularVelocity_;
}

void RigidBody::SetAngularVelocity(Vec3 velocity) {
  Ensure(*this, body_);
  if (!body_) {
    pendingAngularVelocity_ = velocity;
    return;
  }
  if (body_->isStaticOrKinematicObject()) return;
  body_->setAngularVelocity(ToBt(velocity));
  body_->activate(true);
}

// Unlike an impulse, a force that finds no body is dropped, not stored.
void RigidBody::AddForce(Vec3 force) {
  Ensure(*this, body_);
  if (!body_ || body_->isStaticOrKinematicObject()) return;
  body_->applyCentralForce(ToBt(force));
  body_->activate(true);
}

void RigidBody::AddImpulse(Vec3 impulse) {
  Ensure(*this, body_);
  if (!body_) {
    // Same velocity change a body would get: impulse (4,0,0) on mass 2 adds (2,0,0). Zero mass is
    // skipped to avoid dividing by it.
    if (mass > 0) pendingVelocity_ += impulse / mass;
    return;
  }
  if (body_->isStaticOrKinematicObject()) return;
  body_->applyCentralImpulse(ToBt(impulse));
  body_->activate(true);
}

void RigidBody::AddImpulseAtPoint(Vec3 impulse, Vec3 worldPoint) {
  Ensure(*this, body_);
  if (!body_ || body_->isStaticOrKinematicObject()) return;
  // Bullet wants an offset from the centre of mass: point (3,1,0) with centre (1,1,0) gives
  // (2,0,0).
  body_->applyImpulse(ToBt(impulse), ToBt(worldPoint) - body_->getCenterOfMassPosition());
  body_->activate(true);
}

Vec3 RigidBody::Position() const {
  return body_ ? FromBt(body_->getWorldTransform().getOrigin()) : GetTransform().Position();
}

Quat RigidBody::Rotation() const {
  return body_ ? Normalize(FromBt(body_->getWorldTransform().getRotation())) : GetTransform().Rotation();
}

void RigidBody::Teleport(Vec3 position, Quat rotation) {
  Transform& t = GetTransform();
  t.SetPosition(position);
  t.SetRotation(rotation);
  if (!body_) return;
  // The world notices the moved transform before the next step; setting the body here as well
  // makes Position() answer with the new pose at once.
  btTransform bt = ToBt(position, rotation);
  body_->setWorldTransform(bt);
  if (!body_->isKinematicObject()) body_->setInterpolationWorldTransform(bt);
  body_->activate(true);
}

bool RigidBody::IsSleeping() const { return body_ && !body_->isActive(); }

void RigidBody::WakeUp() {
  if (body_) body_->activate(true);
}

// ApplySettings does not cover mass, so this needs a full sync; on an inactive object only the
// field changes.
void RigidBody::SetMass(float value) {
  mass = value;
  if (PhysicsWorld* w = World(); w && IsActiveAndEnabled()) w->SyncNow(Object());
}

void RigidBody::SetKinematic(bool kinematic) {
  isKinematic = kinematic;
  if (PhysicsWorld* w = World(); w && IsActiveAndEnabled()) w->SyncNow(Object());
}

void RigidBody::SetUseGravity(bool value) {
  useGravity = value;
  ApplySettings();
}

void RigidBody::SetDrag(float linear, float angular) {
  drag = linear;
  angularDrag = angular;
  ApplySettings();
}

void RigidBody::SetFreezeRotation(bool freeze) {
  freezeRotation = freeze;
  ApplySettings();
}

void RigidBody::ApplySettings() {
  if (!body_) return;
  body_->setDamping(std::clamp(drag, 0.0f, 1.0f), std::clamp(angularDrag, 0.0f, 1.0f));
  body_->setAngularFactor(freezeRotation ? 0.0f : 1.0f);
  // A zero angular factor blocks new spin but leaves the existing one, so that is cleared here.
  if (freezeRotation) body_->setAngularVelocity({0, 0, 0});
  int flags = body_->getFlags();
  if (useGravity) {
    body_->setFlags(flags & ~BT_DISABLE_WORLD_GRAVITY);
    if (PhysicsWorld* w = World()) body_->setGravity(ToBt(w->Gravity()));
  } else {
    // The flag stops Bullet from reapplying world gravity later; the gravity already set on the
    // body must still be zeroed separately.
    body_->setFlags(flags | BT_DISABLE_WORLD_GRAVITY);
    body_->setGravity({0, 0, 0});
  }
}

}  // namespace engine
