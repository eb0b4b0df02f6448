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

// What a ray or sphere cast met.
struct RaycastHit {
  // The object of the body hit.
  GameObject* object = nullptr;
  // The contact point on the body's surface (world).
  Vec3 point;
  // The surface normal there, pointing away from the body.
  Vec3 normal;
  // How far along the cast the hit is, in metres from `from`.
  float distance = 0;
};

// Objects for which a raycast or a sphere cast passes through; empty: nothing is skipped.
using RaycastFilter = std::function<bool(const GameObject&)>;

// A ball joint with swing and twist limits, or a hinge with an angle range.
enum class JointType { ConeTwist, Hinge };

// A joint between two bodies, with its frame given in each body's own axes (origin: the pivot).
// ConeTwist: the frame's x axis is the twist axis (run it along the child limb); the swing limits
// turn about its z (swing1) and y (swing2). Hinge: the hinge turns about the frame's z axis,
// within [lowerAngle, upperAngle] measured from the pose in which both frames coincide.
struct JointDef {
  JointType type = JointType::ConeTwist;  // how the two turn about each other
  GameObject* bodyA = nullptr;            // parent limb
  GameObject* bodyB = nullptr;            // child limb
  Vec3 pivotA;                            // the joint in bodyA's local space
  Vec3 pivotB;                            // the joint in bodyB's local space
  Quat frameA;                            // the joint frame's axes in bodyA's local space
  Quat frameB;                            // the joint frame's axes in bodyB's local space
  float swing1 = 0.6f;                    // ConeTwist: swing limit about the frame's z, radians
  float swing2 = 0.6f;                    // ConeTwist: swing limit about the frame's y, radians
  float twist = 0.4f;                     // ConeTwist: twist limit about the frame's x, radians
  float lowerAngle = -1.0f;               // Hinge: lowest angle, radians
  float upperAngle = 1.0f;                // Hinge: highest angle, radians
};

// A joint made by AddJoint.
using JointId = std::uint64_t;

class PhysicsWorld : public Service {
 public:
  // Closest points at most this far apart (metres) count as touching.
  static constexpr float kTouchDistance = 0.001f;

  // The world of `engine` (Engine::GetService<PhysicsWorld>() makes it); gravity -9.81 m/s^2 on y.
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;

  // [SECTION] Service
  // One physics step of `dt` seconds of game time, then the contact reports (the loop calls it).
  void FixedStep(double dt) override;
  void ObjectDestroyed(GameObject& object) override;

  // [SECTION] Settings
  // Metres per second squared, world axes.
  void SetGravity(Vec3 gravity);
  // The gravity in force.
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
  // How many pairs touched at the end of the last step.
  std::size_t TouchingPairs() const;
  // How many bodies the world holds.
  std::size_t BodyCount() const;
  // Fixed steps taken so far.
  std::uint64_t Steps() const;

  // [SECTION] Filtering
  // A group number no one uses yet.
  std::uint32_t NewCollisionGroup();
  // Objects sharing a non-zero group never collide; 0 leaves the object in no group.
  void SetCollisionGroup(GameObject& object, std::uint32_t group);
  // The object's group (0: none).
  std::uint32_t CollisionGroup(const GameObject& object) const;

  // [SECTION] Joints. A joint whose bodies are gone (object inactive) waits and comes back with
  // them; destroying either object removes it.
  JointId AddJoint(const JointDef& def);
  // Removes a joint; an unknown id is ignored.
  void RemoveJoint(JointId id);
  // How many joints exist.
  std::size_t JointCount() const;

  // [SECTION] Bodies (called by colliders and rigid bodies)
  // The object's body is rebuilt from its components before the next step.
  void MarkDirty(GameObject& object);
  // Builds it now (so velocities and poses can be read at once).
  void SyncNow(GameObject& object);
  // Drops a rigid body that is going away.
  void Forget(RigidBody& body);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
