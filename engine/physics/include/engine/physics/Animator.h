// Animator: a small pose state machine. Each state plays a keyframed clip of bone rotations;
// transitions fire on named triggers, on float and bool parameters, or when a clip has played
// through, and cross-fade the pose over their blend time.
//
//   animator.SetTrigger("MateyJump");      // the next step enters the state the trigger leads to
//   animator.SetFloat("Forward", 0.8f);    // idle <-> walk in the humanoid controller
//   BonePose p = animator.Pose("UpperLegL");
//
// Controllers are data: build an AnimatorController in code or register one by name in the
// AnimatorLibrary and name it in the scene's `controller` field. A pose is relative to the
// skeleton's rest pose: identity rotations and zero offsets are the rest pose.
//
// [SECTION] Index: clip data, controller data, the library, the component
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

// [SECTION] Clip data
struct BonePose {
  Quat rotation;  // relative to the bone's rest orientation, in its parent's axes
  Vec3 offset;    // added to the bone's rest position, in its parent's axes
};

struct AnimationKey {
  float time = 0;  // seconds from the clip's start
  Vec3 euler;      // degrees, applied z, then x, then y
  Vec3 offset;
};

struct AnimationTrack {
  std::string bone;
  std::vector<AnimationKey> keys;  // ascending time
};

struct AnimationClip {
  std::string name;
  float length = 1;
  bool loop = true;
  std::vector<AnimationTrack> tracks;
};

// [SECTION] Controller data
enum class ConditionKind { Trigger, Greater, Less, True, False };

struct AnimatorCondition {
  std::string parameter;
  ConditionKind kind = ConditionKind::Trigger;
  float threshold = 0;
};

struct AnimatorTransition {
  std::string from;  // "" = from any state (re-entering the target too, for trigger transitions)
  std::string to;
  std::vector<AnimatorCondition> conditions;  // all must hold; the triggers they name are used up
  bool atEnd = false;                         // only once the source clip has played through (non-looping clips)
  float blend = 0.15f;                        // seconds of cross-fade
};

struct AnimatorState {
  std::string name;
  AnimationClip clip;
  float speed = 1;
};

struct AnimatorController {
  std::vector<std::string> bones;  // the pose's channels; tracks on other bones are ignored
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;  // tried in order; the first that holds wins
  std::string defaultState;                     // "" = the first state
};

// [SECTION] Controllers by name, for scene files. Register at start-up.
class AnimatorLibrary {
 public:
  static void Register(const std::string& name, AnimatorController controller);
  static const AnimatorController* Find(const std::string& name);
};

// [SECTION] The component
class Animator : public Component {
 public:
  std::string controller;  // a name in the AnimatorLibrary (scene field)
  float speed = 1;         // playback rate of every state
  // Advance in fixed steps, in step with the physics that follows the pose (ragdolls); per
  // frame otherwise.
  bool animatePhysics = true;

  // [SECTION] Parameters
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  bool IsTriggerSet(const std::string& name) const;
  // How many times SetTrigger was called with `name` (for diagnostics and tests).
  int TriggerCount(const std::string& name) const;
  void SetFloat(const std::string& name, float value) { floats_[name] = value; }
  float GetFloat(const std::string& name) const;
  void SetBool(const std::string& name, bool value) { bools_[name] = value; }
  bool GetBool(const std::string& name) const;

  // [SECTION] State
  const std::string& CurrentState() const;
  float StateTime() const { return stateTime_; }  // seconds in the current state
  bool InTransition() const { return blendLeft_ > 0; }
  // Enters `state` at once (no cross-fade). Unknown names are an error.
  void Play(const std::string& state);
  // Uses `c` instead of the library controller named by `controller`.
  void SetController(AnimatorController c);
  bool HasController() const { return installed_; }

  // [SECTION] Pose
  int BoneIndex(std::string_view bone) const;  // -1 when the controller has no such bone
  BonePose Pose(std::string_view bone) const;  // rest pose for unknown bones
  const BonePose& Pose(int index) const { return pose_[static_cast<std::size_t>(index)]; }
  // Moves the machine and the pose on by `dt` seconds. The engine calls it; tests may too.
  void Advance(float dt);

  void Awake() override;
  void Update() override;
  void FixedUpdate() override;

 private:
  struct CompiledKey {
    float time;
    Quat rotation;
    Vec3 offset;
  };
  struct CompiledTrack {
    int bone;
    std::vector<CompiledKey> keys;
  };
  struct CompiledState {
    const AnimatorState* def;
    std::vector<CompiledTrack> tracks;
  };
  void Install(const AnimatorController& c);
  bool EnsureInstalled();
  bool Holds(const AnimatorTransition& t) const;
  void Enter(int state, float blend);
  void Sample(const CompiledState& s, float time, std::vector<BonePose>& out) const;

  AnimatorController ctrl_;
  bool installed_ = false;
  std::vector<CompiledState> states_;
  int current_ = -1;
  float stateTime_ = 0;
  float blendLeft_ = 0, blendTotal_ = 0;
  std::vector<BonePose> pose_, from_, scratch_;
  std::map<std::string, bool, std::less<>> triggers_;
  std::map<std::string, int, std::less<>> triggerCounts_;
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, bool, std::less<>> bools_;
};

}  // namespace engine
