// CharacterController: walks, turns and jumps a capsule character on the ground.
//
// Needs a RigidBody on the same object (made upright and frictionless on Awake, so walking
// speed is exactly what Move asks for) and a collider; the object's origin is at the feet.
// Something calls Move every frame (UserControl does); the fixed steps turn that into velocity.
// Disabled, the character stands still: no walking, no turning, gravity only.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/physics/RigidBody.h"

namespace engine {
template <class T>
class ComponentFields;
}  // namespace engine

namespace ragdoll {

class CharacterController : public engine::Component {
 public:
  // [SECTION] Scene fields
  // Reads the fields below from scene files.
  static void Describe(engine::ComponentFields<CharacterController>& fields);
  float moveSpeed = 2.5f;             // units per second at full input
  float turnSpeed = 540.0f;           // degrees per second towards the walking direction
  float jumpPower = 5.0f;             // upward speed when a jump starts
  float groundCheckDistance = 0.15f;  // how far below the feet ground still counts

  // [SECTION] Driving
  // `move`: world direction on the ground, length up to 1; `jump`: start a jump when grounded
  // (kept until a fixed step uses it).
  void Move(engine::Vec3 move, bool jump);
  // Starts a jump when grounded, keeping the walking direction.
  void Jump() { jump_ = true; }

  // [SECTION] State (as of the last fixed step)
  // Standing on something.
  bool IsGrounded() const { return grounded_; }
  float ForwardAmount() const { return forward_; }  // 0..1 share of full walking speed
  float TurnAmount() const { return turn_; }        // -1..1 share of full turning speed
  // The normal of the ground below (up when in the air).
  engine::Vec3 GroundNormal() const { return groundNormal_; }

  void Awake() override;
  void FixedUpdate() override;
  void OnDisable() override;

 private:
  engine::RigidBody* Body() const;
  void CheckGround();
  engine::Vec3 move_;
  bool jump_ = false;
  bool grounded_ = false;
  float forward_ = 0, turn_ = 0;
  engine::Vec3 groundNormal_{0, 1, 0};
};

}  // namespace ragdoll
