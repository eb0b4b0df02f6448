// PhysicsWorld: the engine's one dynamics world, a Service stepped by the loop's fixed steps.
//
// [SECTION] Index
//   Stepping      FixedStep: rebuild changed bodies, follow moved transforms, step, write poses,
//                 then report contacts
//   Contacts      begin (once per pair), stay (every step while touching), end (once), sent to
//                 the enabled components of both objects; see Component::OnContact*
//   Queries       Raycast, SphereCast, Touching
//   Filtering     collision groups: objects that share a group never collide with each other
//   Joints        cone-twist and hinge joints between two bodies
//
// Two objects touch when their closest points are at most kTouchDistance apart; contacts that
// Bullet keeps a little longer (up to its breaking threshold) do not count. Pairs are reported in
// the order of the bodies' creation, so a run replays identically.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "engine/Engine.h"
#include "engine/Math.h"

namespace engine {

class RigidBody;

struct RaycastHit {
  GameObject* object = nullptr;
  Vec3 point;
  Vec3 normal;
  float distance = 0;
};

// Objects for which a raycast or a sphere cast passes through; empty: nothing is skipped.
using RaycastFilter = std::function<bool(const GameObject&)>;

enum class JointType { ConeTwist, Hinge };

// A joint between two bodies, with its frame given in each body's own axes (origin: the pivot).
// ConeTwist: the frame's x axis is the twist axis (run it along the child limb); the swing limits
// turn about its z (swing1) and y (swing2). Hinge: the hinge turns about the frame's z axis,
// within [lowerAngle, upperAngle] measured from the pose in which both frames coincide.
struct JointDef {
  JointType type = JointType::ConeTwist;
  GameObject* bodyA = nullptr;  // parent limb
  GameObject* bodyB = nullptr;  // child limb
  Vec3 pivotA, pivotB;
  Quat frameA, frameB;
  float swing1 = 0.6f, swing2 = 0.6f, twist = 0.4f;  // radians
  float lowerAngle = -1.0f, upperAngle = 1.0f;       // radians
};

using JointId = std::uint64_t;

class PhysicsWorld : public Service {
 public:
  static constexpr float kTouchDistance = 0.001f;

  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;

  // [SECTION] Service
  void FixedStep(double dt) override;
  void ObjectDestroyed(GameObject& object) override;

  // [SECTION] Settings
  void SetGravity(Vec3 gravity);
  Vec3 Gravity() const;

  // [SECTION] Queries. Rays and sphere casts also see the colliders added or changed since the
  // last step (a frozen scene is never stepped, and its camera still looks around in it).
  // The closest body hit on the segment from `from` to `to`.
  std::optional<RaycastHit> Raycast(Vec3 from, Vec3 to, const RaycastFilter& skip = {}) const;
  // The first body a sphere of `radius` meets when its centre moves from `from` to `to`: `distance`
  // is how far the centre got (it rests there touching the body), `point` and `normal` are the
  // contact's on the body's surface. A body the sphere already overlaps at `from` is met at
  // distance 0 when the sphere moves deeper into it, and not at all when it moves out or along.
  // A radius of 0 is a raycast.
  std::optional<RaycastHit> SphereCast(Vec3 from, Vec3 to, float radius, const RaycastFilter& skip = {}) const;
  // The two objects touched at the end of the last step.
  bool Touching(const GameObject& a, const GameObject& b) const;
  std::size_t TouchingPairs() const;
  std::size_t BodyCount() const;
  std::uint64_t Steps() const;

  // [SECTION] Filtering
  // A group number no one uses yet.
  std::uint32_t NewCollisionGroup();
  // Objects sharing a non-zero group never collide; 0 leaves the object in no group.
  void SetCollisionGroup(GameObject& object, std::uint32_t group);
  std::uint32_t CollisionGroup(const GameObject& object) const;

  // [SECTION] Joints. A joint whose bodies are gone (object inactive) waits and comes back with
  // them; destroying either object removes it.
  JointId AddJoint(const JointDef& def);
  void RemoveJoint(JointId id);
  std::size_t JointCount() const;

  // [SECTION] Bodies (called by colliders and rigid bodies)
  // The object's body is rebuilt from its components before the next step.
  void MarkDirty(GameObject& object);
  // Builds it now (so velocities and poses can be read at once).
  void SyncNow(GameObject& object);
  void Forget(RigidBody& body);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
