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

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

// [SECTION] Clip data
// Where one bone is, relative to its rest pose.
struct BonePose {
  Quat rotation;  // relative to the bone's rest orientation, in its parent's axes
  Vec3 offset;    // added to the bone's rest position, in its parent's axes
};

// One key of a track.
struct AnimationKey {
  float time = 0;  // seconds from the clip's start
  Vec3 euler;      // degrees, applied z, then x, then y
  // Added to the bone's rest position, in its parent's axes.
  Vec3 offset;
};

// The keys of one bone.
struct AnimationTrack {
  // The bone's name.
  std::string bone;
  std::vector<AnimationKey> keys;  // ascending time
};

// A clip: a track per animated bone.
struct AnimationClip {
  // The clip's name.
  std::string name;
  // Seconds.
  float length = 1;
  // Starts again at the end (otherwise holds its last pose).
  bool loop = true;
  // One per animated bone.
  std::vector<AnimationTrack> tracks;
};

// [SECTION] Controller data
// How a condition reads its parameter: a set trigger, a float above or below the threshold, a bool.
enum class ConditionKind { Trigger, Greater, Less, True, False };

// One condition of a transition.
struct AnimatorCondition {
  // The parameter's name.
  std::string parameter;
  // How it is read.
  ConditionKind kind = ConditionKind::Trigger;
  // For Greater and Less.
  float threshold = 0;
};

// A move from one state to another when its conditions hold.
struct AnimatorTransition {
  std::string from;  // "" = from any state (re-entering the target too, for trigger transitions)
  // The target state.
  std::string to;
  std::vector<AnimatorCondition> conditions;  // all must hold; the triggers they name are used up
  bool atEnd = false;                         // only once the source clip has played through (non-looping clips)
  float blend = 0.15f;                        // seconds of cross-fade
};

// A state of the machine: a clip and its speed.
struct AnimatorState {
  // The state's name.
  std::string name;
  // What it plays.
  AnimationClip clip;
  // Playback rate of its clip.
  float speed = 1;
};

// A state machine over a set of bones.
struct AnimatorController {
  std::vector<std::string> bones;  // the pose's channels; tracks on other bones are ignored
  // Every state.
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;  // tried in order; the first that holds wins
  std::string defaultState;                     // "" = the first state
};

// [SECTION] Controllers by name, for scene files. Register at start-up.
// Controllers by name, for the scene field Animator::controller. Main thread, at start-up.
class AnimatorLibrary {
 public:
  // Adds (or replaces) a controller.
  static void Register(const std::string& name, AnimatorController controller);
  // The controller of that name, or null.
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
  // Sets a trigger; the first transition that uses it consumes it.
  void SetTrigger(const std::string& name);
  // Clears a trigger that was not used yet.
  void ResetTrigger(const std::string& name);
  // Whether a trigger is set and not used yet.
  bool IsTriggerSet(const std::string& name) const;
  // How many times SetTrigger was called with `name` (for diagnostics and tests).
  int TriggerCount(const std::string& name) const;
  // Sets a float parameter.
  void SetFloat(const std::string& name, float value) { floats_[name] = value; }
  // A float parameter (0 when never set).
  float GetFloat(const std::string& name) const;
  // Sets a bool parameter.
  void SetBool(const std::string& name, bool value) { bools_[name] = value; }
  // A bool parameter (false when never set).
  bool GetBool(const std::string& name) const;

  // [SECTION] State
  // The state playing now ("" without a controller).
  const std::string& CurrentState() const;
  float StateTime() const { return stateTime_; }  // seconds in the current state
  // A cross-fade is running.
  bool InTransition() const { return blendLeft_ > 0; }
  // Enters `state` at once (no cross-fade). Unknown names are an error.
  void Play(const std::string& state);
  // Uses `c` instead of the library controller named by `controller`.
  void SetController(AnimatorController c);
  // A controller is installed.
  bool HasController() const { return installed_; }

  // [SECTION] Pose
  int BoneIndex(std::string_view bone) const;  // -1 when the controller has no such bone
  // Changes whenever a controller is installed, and differs between animators once they have
  // one: BoneIndex answers the same while it stays the same, so callers may keep its results.
  std::uint64_t BonesVersion() const { return bonesVersion_; }
  BonePose Pose(std::string_view bone) const;  // rest pose for unknown bones
  // The current pose of bone `index` (from BoneIndex).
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
  std::uint64_t bonesVersion_ = 0;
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
