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

#include <optional>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Gui.h"
#include "engine/Math.h"
#include "engine/Registry.h"
#include "engine/physics/Animator.h"
#include "engine/physics/RigidBody.h"
#include "ragdoll/Skeleton.h"

namespace ragdoll {

class Ragdoll : public engine::Component {
 public:
  enum class State { Alive, Dead };

  // [SECTION] Scene fields
  State state = State::Alive;  // the switch: set it and the next step applies it
  float height = 1.8f;
  float mass = 70.0f;
  float pinWeight = 1.0f;     // 0..1: how fully alive limbs take the pose's velocity each step
  float recoveryTime = 0.3f;  // seconds from dead to fully posed
  float maxPinSpeed = 30.0f;  // units per second a limb may be driven at
  float deadDrag = 0.05f;     // linear damping of limp limbs
  float deadAngularDrag = 0.85f;
  bool forwardContacts = true;
  bool showLimbs = true;  // capsule meshes on the limbs
  engine::Material material{"", {0.85f, 0.72f, 0.6f, 1}, {}};
  std::optional<engine::Material> headMaterial;  // the head's own look (a face above a suit); unset: `material`
  engine::ComponentRef<engine::Animator> animator;  // the pose; default: this object's

  // [SECTION] State
  void SetState(State s);  // applies at once when the limbs exist
  State AppliedState() const { return applied_; }
  bool IsDead() const { return applied_ == State::Dead; }
  bool IsRecovering() const { return recovering_; }

  // [SECTION] Limbs
  void Build();  // creates the limbs now (otherwise on the first frame)
  bool Built() const { return !limbs_.empty(); }
  engine::GameObject* Limb(std::string_view bone) const;
  engine::RigidBody* LimbBody(std::string_view bone) const;
  const RagdollDef& Definition() const { return def_; }
  // Where each limb's body should be for the current animated pose (world).
  struct Target {
    engine::Vec3 position;
    engine::Quat rotation;
  };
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
};

// Sits on each limb: knows its ragdoll and passes contacts on to the ragdoll's object.
class RagdollLimb : public engine::Component {
 public:
  engine::ComponentRef<Ragdoll> ragdoll;
  int bone = -1;
  void OnContactBegin(const engine::Contact& c) override;
  void OnContactStay(const engine::Contact& c) override;
  void OnContactEnd(const engine::Contact& c) override;
};

}  // namespace ragdoll

template <>
struct engine::EnumNames<ragdoll::Ragdoll::State> {
  static constexpr std::pair<ragdoll::Ragdoll::State, const char*> values[] = {
      {ragdoll::Ragdoll::State::Alive, "Alive"}, {ragdoll::Ragdoll::State::Dead, "Dead"}};
};
