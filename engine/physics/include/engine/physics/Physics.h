// Physics and animation for scenes: one include for game code.
//
//   engine::RegisterPhysicsComponents();  // once at start-up, before loading scenes
//
// Scene component types: RigidBody, BoxCollider, SphereCollider, CapsuleCollider,
// PlaneCollider, Animator.
#pragma once

#include "engine/physics/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace engine {

// Registers the physics and animation component types with their scene fields.
void RegisterPhysicsComponents();

}  // namespace engine
