// RigidBody: makes an object's colliders a moving body. Dynamic bodies are moved by the physics
// step and write their pose to the object's transform after it; kinematic bodies follow the
// transform (game code moves them) and push dynamic ones out of the way.
//
// Moving the transform of a dynamic body by hand teleports the body there before the next step
// (its velocity is kept). Velocities set before the body exists (e.g. in Awake of a freshly
// activated object) are kept and applied when it is built.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

class btRigidBody;

namespace engine {

class PhysicsWorld;

class RigidBody : public Component {
 public:
  // [SECTION] Settings (scene fields). At run time use the setters, which apply at once.
  // Kilograms.
  float mass = 1.0f;
  // Moved by its transform, not by forces; it still pushes dynamic bodies.
  bool isKinematic = false;
  // Falls under the world's gravity.
  bool useGravity = true;
  bool freezeRotation = false;  // no angular motion (upright characters)
  float drag = 0.0f;            // linear damping, fraction of velocity lost per second (0..1)
  float angularDrag = 0.05f;    // angular damping (0..1)
  // Swept collision when the body moves more than half its size in one step, so fast small
  // bodies (projectiles) cannot pass through thin ones between two steps.
  bool continuous = true;
  Vec3 startVelocity;  // the velocity the body is created with (launched objects in scenes)

  // [SECTION] Motion
  // Metres per second, world axes.
  Vec3 Velocity() const;
  void SetVelocity(Vec3 velocity);         // wakes the body
  Vec3 AngularVelocity() const;            // radians per second, world axes
  void SetAngularVelocity(Vec3 velocity);  // wakes the body
  void AddForce(Vec3 force);               // for the next step, at the centre of mass
  void AddImpulse(Vec3 impulse);           // changes velocity at once
  // An impulse at a world point: changes velocity and spin at once.
  void AddImpulseAtPoint(Vec3 impulse, Vec3 worldPoint);
  // The body's pose (the transform's until the body exists).
  Vec3 Position() const;
  // The body's rotation (the transform's until the body exists).
  Quat Rotation() const;
  // Moves body and transform together, keeping velocities.
  void Teleport(Vec3 position, Quat rotation);
  // The body came to rest and is not simulated until something wakes it.
  bool IsSleeping() const;
  // Makes a sleeping body move again.
  void WakeUp();

  // [SECTION] Run-time changes of the settings
  // Kilograms; applies at once.
  void SetMass(float mass);
  // Switches between kinematic and dynamic at once.
  void SetKinematic(bool kinematic);
  // Switches gravity on or off at once.
  void SetUseGravity(bool useGravity);
  // Both dampings at once (see drag and angularDrag).
  void SetDrag(float linear, float angular);
  // Locks or frees the body's rotation at once.
  void SetFreezeRotation(bool freeze);
  // True once the world has built the body (an enabled body on an active object).
  bool HasBody() const { return body_ != nullptr; }

  void Awake() override { pendingVelocity_ = startVelocity; }
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  PhysicsWorld* World() const;
  void ApplySettings();  // damping, gravity, rotation lock to the live body
  btRigidBody* body_ = nullptr;
  Vec3 pendingVelocity_;
  Vec3 pendingAngularVelocity_;
};

}  // namespace engine
