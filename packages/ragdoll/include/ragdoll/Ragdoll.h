// Ragdoll: a humanoid of eleven physics limbs that follows its object's animated pose while
// alive and falls limp while dead.
//
//   ragdoll->state = ragdoll::Ragdoll::State::Dead;   // or SetState(...) to apply at once
//
// [SECTION] How it moves
//   Alive: every step, each limb's velocity is set to reach its target in that step: the pose of
//          the Animator (this object's, or `animator`) placed at this object's transform. The
//          limbs stay dynamic bodies, so they still collide and a projectile can hit them; a hit
//          shoves a limb, the next steps bring it back. Gravity is off for alive limbs.
//   Dead:  plain physics with gravity and the joints' limits (limp).
//   Dead -> Alive: the limbs blend from where they lie to the pose over `recoveryTime`.
//
// The limbs are objects of their own ("<Name>_Pelvis" ...), created on the first frame, tagged
// with this object's tag, in one collision group with this object (so a character's capsule
// and its own limbs never collide). Contacts of the limbs are passed on to this object's
// components when `forwardContacts` is set.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Gui.h"
#include "engine/Math.h"
#include "engine/physics/Animator.h"
#include "engine/physics/RigidBody.h"
#include "ragdoll/Skeleton.h"

namespace ragdoll {

class Ragdoll : public engine::Component {
 public:
  // Alive: the limbs follow the animated pose; Dead: they go limp.
  enum class State { Alive, Dead };

  // [SECTION] Scene fields
  // Reads the fields below from scene files.
  static void Describe(engine::ComponentFields<Ragdoll>& fields);
  State state = State::Alive;  // the switch: set it and the next step applies it
  // Metres; the default humanoid is scaled to it.
  float height = 1.8f;
  // Kilograms, over all limbs.
  float mass = 70.0f;
  float pinWeight = 1.0f;     // 0..1: how fully alive limbs take the pose's velocity each step
  float recoveryTime = 0.3f;  // seconds from dead to fully posed
  float maxPinSpeed = 30.0f;  // units per second a limb may be driven at
  float deadDrag = 0.05f;     // linear damping of limp limbs
  // Angular damping of limp limbs.
  float deadAngularDrag = 0.85f;
  // Limbs pass their contacts on to the ragdoll's object.
  bool forwardContacts = true;
  bool showLimbs = true;  // capsule meshes on the limbs
  // The limbs' look.
  engine::Material material{"", {0.85f, 0.72f, 0.6f, 1}, {}};
  std::optional<engine::Material> headMaterial;     // the head's own look (a face above a suit); unset: `material`
  engine::ComponentRef<engine::Animator> animator;  // the pose; default: this object's

  // [SECTION] State
  void SetState(State s);  // applies at once when the limbs exist
  // The state the limbs are in now.
  State AppliedState() const { return applied_; }
  // The limbs are limp.
  bool IsDead() const { return applied_ == State::Dead; }
  // Coming back from limp to posed (for recoveryTime).
  bool IsRecovering() const { return recovering_; }

  // [SECTION] Limbs
  void Build();  // creates the limbs now (otherwise on the first frame)
  // The limbs exist.
  bool Built() const { return !limbs_.empty(); }
  // The limb object of a bone ("Head"), or null.
  engine::GameObject* Limb(std::string_view bone) const;
  // Its rigid body, or null.
  engine::RigidBody* LimbBody(std::string_view bone) const;
  // The bones it was built from, scaled to `height`.
  const RagdollDef& Definition() const { return def_; }
  // Where each limb's body should be for the current animated pose (world).
  struct Target {
    // World position of the limb's body.
    engine::Vec3 position;
    // World rotation of the limb's body.
    engine::Quat rotation;
  };
  // One target per limb, in bone order.
  std::vector<Target> PoseTargets() const;
  // Mean distance of the limbs from their pose targets (0 when exactly posed).
  float PoseError() const;

  void Start() override;
  void FixedUpdate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  struct LimbState {
    engine::GameObjectRef object;
    engine::RigidBody* body = nullptr;
    engine::Vec3 restPosition;  // body centre at rest, character space
    engine::Quat restRotation;  // body axes at rest: local y along the limb
  };
  // What working out the targets needs, kept between steps so that driving allocates nothing.
  struct PoseScratch {
    std::vector<engine::Quat> rotation;  // per bone, character space
    std::vector<engine::Vec3> pivot;     // per bone, character space
    std::vector<Target> targets;
    std::vector<int> animBones;                // the animator's bone index of each bone (-1: not animated)
    const engine::Animator* mapped = nullptr;  // whose bones animBones holds
    std::uint64_t mappedVersion = 0;           // and at which BonesVersion
  };
  const std::vector<Target>& ComputeTargets(PoseScratch& scratch) const;
  void Apply(State s);
  void Drive(float dt);
  engine::Animator* PoseSource() const;
  void SnapToPose();

  RagdollDef def_;
  std::vector<LimbState> limbs_;
  State applied_ = State::Alive;
  bool recovering_ = false;
  float recoverElapsed_ = 0;
  std::vector<Target> recoverFrom_;
  std::uint32_t group_ = 0;
  PoseScratch scratch_;
};

// Sits on each limb: knows its ragdoll and passes contacts on to the ragdoll's object.
class RagdollLimb : public engine::Component {
 public:
  // The ragdoll it belongs to.
  engine::ComponentRef<Ragdoll> ragdoll;
  // Its bone index in the ragdoll's definition.
  int bone = -1;
  void OnContactBegin(const engine::Contact& c) override;
  void OnContactStay(const engine::Contact& c) override;
  void OnContactEnd(const engine::Contact& c) override;
};

}  // namespace ragdoll

// Value names of Ragdoll::State, as scene files spell them.
template <>
struct engine::EnumNames<ragdoll::Ragdoll::State> {
  // Every value with its name.
  static constexpr std::pair<ragdoll::Ragdoll::State, const char*> values[] = {
      {ragdoll::Ragdoll::State::Alive, "Alive"}, {ragdoll::Ragdoll::State::Dead, "Dead"}};
};
