// Colliders: the shapes an object collides with. An object's enabled colliders form one body
// (a compound when there are several or one is off-centre); with a RigidBody on the same object
// the body moves, without one it is static scenery.
//
// Sizes are in the object's axes and multiplied by its scale, so a unit box collider on an
// object scaled like its box mesh matches the mesh. Change a field at run time, then call
// Refresh(): the body is rebuilt before the next fixed step.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

// The kinds of collider.
enum class ColliderShape { Box, Sphere, Capsule, Plane };

// A collision shape of its object (see the file's notes).
class Collider : public Component {
 public:
  Vec3 center;               // offset of the shape from the object's origin, in its axes
  float friction = 0.6f;     // the body takes the values of its first collider
  float restitution = 0.0f;  // bounciness, 0..1

  // Which shape this is.
  virtual ColliderShape Shape() const = 0;
  // Rebuilds the body from the current fields before the next fixed step.
  void Refresh();

  void OnEnable() override { Refresh(); }
  void OnDisable() override { Refresh(); }
  void OnDestroy() override { Refresh(); }
};

// A box of `size`, centred on `center`.
class BoxCollider : public Collider {
 public:
  // Edge lengths in the object's axes (before its scale).
  Vec3 size{1, 1, 1};
  // Box.
  ColliderShape Shape() const override { return ColliderShape::Box; }
};

// A sphere of `radius` around `center`.
class SphereCollider : public Collider {
 public:
  // Metres, times the largest of the object's scale factors.
  float radius = 0.5f;
  // Sphere.
  ColliderShape Shape() const override { return ColliderShape::Sphere; }
};

// A capsule whose total length (caps included) is `height`, lying along axis `direction`
// (0 x, 1 y, 2 z). The defaults match the unit capsule mesh.
class CapsuleCollider : public Collider {
 public:
  // Metres, times the object's scale.
  float radius = 0.5f;
  // Total length, caps included.
  float height = 2.0f;
  // The axis it lies along: 0 x, 1 y, 2 z.
  int direction = 1;
  // Capsule.
  ColliderShape Shape() const override { return ColliderShape::Capsule; }
};

// An infinite plane through the object's position, facing the object's up axis. Always static:
// a RigidBody on the same object is ignored for its mass.
class PlaneCollider : public Collider {
 public:
  // Plane.
  ColliderShape Shape() const override { return ColliderShape::Plane; }
};

}  // namespace engine
