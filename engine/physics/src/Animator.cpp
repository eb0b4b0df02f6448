/*
 * Runs a state machine over keyframed clips and produces one pose per bone of its controller.
 * Install compiles the controller's keys into quaternions and enters the starting state; each
 * Advance then takes at most one transition, moves the state's clock, samples the clip and
 * cross-fades from the pose held when the state was entered. The compiled states point into the
 * animator's own copy of the controller, so that copy must be in place before Install runs.
 * Parameters are kept apart from the controller and survive a change of it.
 */
#include "engine/physics/Animator.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {

namespace {
std::map<std::string, std::unique_ptr<AnimatorController>>& Library() {
  static std::map<std::string, std::unique_ptr<AnimatorController>> controllers;
  return controllers;
}

BonePose Blend(const BonePose& a, const BonePose& b, float t) {
  return {Slerp(a.rotation, b.rotation, t), Lerp(a.offset, b.offset, t)};
}
}  // namespace

void AnimatorLibrary::Register(const std::string& name, AnimatorController controller) {
  // Replacing a name destroys the earlier controller, which ends pointers obtained from Find.
  // Animators already using it carry on, since EnsureInstalled copies it.
  Library()[name] = std::make_unique<AnimatorController>(std::move(controller));
}

const AnimatorController* AnimatorLibrary::Find(const std::string& name) {
  auto it = Library().find(name);
  return it == Library().end() ? nullptr : it->second.get();
}

void Animator::SetTrigger(const std::string& name) {
  // The flag stays set until a transition uses it or ResetTrigger erases it; setting it twice
  // still gives one firing, while the count goes up twice.
  triggers_[name] = true;
  ++triggerCounts_[name];
}

void Animator::ResetTrigger(const std::string& name) { triggers_.erase(name); }

bool Animator::IsTriggerSet(const std::string& name) const {
  auto it = triggers_.find(name);
  return it != triggers_.end() && it->second;
}

int Animator::TriggerCount(const std::string& name) const {
  auto it = triggerCounts_.find(name);
  return it == triggerCounts_.end() ? 0 : it->second;
}

float Animator::GetFloat(const std::string& name) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? 0.0f : it->second;
}

bool Animator::GetBool(const std::string& name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

const std::string& Animator::CurrentState() const {
  static const std::string none;
  return current_ < 0 ? none : states_[static_cast<std::size_t>(current_)].def->name;
}

void Animator::Play(const std::string& state) {
  // Installing enters the default state, so it has to come before the requested state is entered.
  EnsureInstalled();
  for (std::size_t i = 0; i < states_.size(); ++i)
    if (states_[i].def->name == state) {
      Enter(static_cast<int>(i), 0);
      // Sampling here makes the new pose readable at once, without waiting for the next Advance.
      Sample(states_[i], 0, pose_);
      return;
    }
  throw std::invalid_argument("animator on '" + Object().Name() + "' has no state '" + state + "'");
}

void Animator::SetController(AnimatorController c) {
  ctrl_ = std::move(c);
  Install(ctrl_);
}

int Animator::BoneIndex(std::string_view bone) const {
  for (std::size_t i = 0; i < ctrl_.bones.size(); ++i)
    if (ctrl_.bones[i] == bone) return static_cast<int>(i);
  return -1;
}

BonePose Animator::Pose(std::string_view bone) const {
  int i = BoneIndex(bone);
  return i < 0 || static_cast<std::size_t>(i) >= pose_.size() ? BonePose{} : pose_[static_cast<std::size_t>(i)];
}

void Animator::Install(const AnimatorController& c) {
  static std::uint64_t installs = 0;  // main thread only, like every engine call
  // The counter is shared by all animators, so no two installs get the same version; 0 is left for
  // an animator without a controller.
  bonesVersion_ = ++installs;
  states_.clear();
  for (const AnimatorState& s : c.states) {
    CompiledState cs{&s, {}};
    for (const AnimationTrack& t : s.clip.tracks) {
      int bone = -1;
      for (std::size_t i = 0; i < c.bones.size(); ++i)
        if (c.bones[i] == t.bone) bone = static_cast<int>(i);
      // Dropping tracks without keys lets Sample read a first key without checking.
      if (bone < 0 || t.keys.empty()) continue;
      CompiledTrack ct{bone, {}};
      for (const AnimationKey& k : t.keys) ct.keys.push_back({k.time, FromEulerDegrees(k.euler), k.offset});
      cs.tracks.push_back(std::move(ct));
    }
    states_.push_back(std::move(cs));
  }
  pose_.assign(c.bones.size(), BonePose{});
  installed_ = true;
  current_ = -1;
  blendLeft_ = blendTotal_ = 0;
  if (states_.empty()) return;
  // An empty or unknown default name leaves the first state chosen.
  int first = 0;
  for (std::size_t i = 0; i < states_.size(); ++i)
    if (states_[i].def->name == c.defaultState) first = static_cast<int>(i);
  Enter(first, 0);
  Sample(states_[static_cast<std::size_t>(first)], 0, pose_);
}

bool Animator::EnsureInstalled() {
  if (installed_) return true;
  if (controller.empty()) return false;
  const AnimatorController* c = AnimatorLibrary::Find(controller);
  if (!c) {
    Log::Error("animator on '" + Object().Name() + "': no controller named '" + controller + "'");
    // Clearing the name makes later calls return early, so the error is logged once instead of at
    // every step.
    controller.clear();
    return false;
  }
  ctrl_ = *c;
  Install(ctrl_);
  return true;
}

bool Animator::Holds(const AnimatorTransition& t) const {
  const CompiledState& cur = states_[static_cast<std::size_t>(current_)];
  if (t.atEnd) {
    const AnimationClip& clip = cur.def->clip;
    // The state's clock doesn't include the state's own speed, so it is applied here: a clip of
    // length 1 at speed 2 is through after 0.5 seconds. A looping clip never satisfies atEnd.
    if (clip.loop || stateTime_ * cur.def->speed < clip.length) return false;
  }
  for (const AnimatorCondition& c : t.conditions) {
    switch (c.kind) {
      case ConditionKind::Trigger:
        if (!IsTriggerSet(c.parameter)) return false;
        break;
      case ConditionKind::Greater:
        if (!(GetFloat(c.parameter) > c.threshold)) return false;
        break;
      case ConditionKind::Less:
        if (!(GetFloat(c.parameter) < c.threshold)) return false;
        break;
      case ConditionKind::True:
        if (!GetBool(c.parameter)) return false;
        break;
      case ConditionKind::False:
        if (GetBool(c.parameter)) return false;
        break;
    }
  }
  return true;
}

void Animator::Enter(int state, float blend) {
  // Copies the pose as shown, even halfway through another fade, so an interrupted blend continues
  // from there without a jump.
  from_ = pose_;
  current_ = state;
  stateTime_ = 0;
  blendTotal_ = blendLeft_ = std::max(blend, 0.0f);
}

void Animator::Sample(const CompiledState& s, float time, std::vector<BonePose>& out) const {
  // Bones without a track in this clip get the rest pose, not what the previous state left.
  out.assign(ctrl_.bones.size(), BonePose{});
  const AnimationClip& clip = s.def->clip;
  float t = time * s.def->speed;
  // At time 2.5 and speed 1, a clip of length 1 is read at 0.5 when looping and at 1 when not.
  if (clip.length > 0) t = clip.loop ? std::fmod(t, clip.length) : std::min(t, clip.length);
  for (const CompiledTrack& track : s.tracks) {
    const auto& keys = track.keys;
    std::size_t k = 0;
    while (k + 1 < keys.size() && keys[k + 1].time <= t) ++k;
    BonePose& p = out[static_cast<std::size_t>(track.bone)];
    // Before the first key and from the last one on, the nearest key is held; a looping clip
    // doesn't blend from its last key back to its first.
    if (k + 1 >= keys.size() || t <= keys[k].time) {
      p = {keys[k].rotation, keys[k].offset};
      continue;
    }
    float span = keys[k + 1].time - keys[k].time;
    // For keys at 0.2 and 0.6 and t at 0.3, u is 0.25.
    float u = span > 0 ? (t - keys[k].time) / span : 1.0f;
    p = Blend({keys[k].rotation, keys[k].offset}, {keys[k + 1].rotation, keys[k + 1].offset}, u);
  }
}

void Animator::Advance(float dt) {
  if (!EnsureInstalled() || current_ < 0) return;
  // The animator's speed scales cross-fades as well as clips, whereas a state's speed affects its
  // clip alone.
  dt *= speed;
  const std::string& now = CurrentState();
  for (const AnimatorTransition& t : ctrl_.transitions) {
    if (!t.from.empty() && t.from != now) continue;
    bool byTrigger = std::any_of(t.conditions.begin(), t.conditions.end(),
                                 [](const AnimatorCondition& c) { return c.kind == ConditionKind::Trigger; });
    // Without this, an any-state transition whose float or bool condition stays true would
    // re-enter its own target at every step and hold the clip at its start.
    if (t.from.empty() && t.to == now && !byTrigger) continue;
    if (!Holds(t)) continue;
    int target = -1;
    for (std::size_t i = 0; i < states_.size(); ++i)
      if (states_[i].def->name == t.to) target = static_cast<int>(i);
    if (target < 0) continue;
    // Triggers are used up only by the transition taken; those named by transitions that failed
    // stay set for a later step.
    for (const AnimatorCondition& c : t.conditions)
      if (c.kind == ConditionKind::Trigger) triggers_.erase(c.parameter);
    Enter(target, t.blend);
    break;
  }
  stateTime_ += dt;
  Sample(states_[static_cast<std::size_t>(current_)], stateTime_, scratch_);
  if (blendLeft_ > 0) {
    blendLeft_ = std::max(0.0f, blendLeft_ - dt);
    // With a blend of 0.2 and a step of 0.05, 0.15 is left and the new state weighs 0.25.
    float w = blendTotal_ > 0 ? 1.0f - blendLeft_ / blendTotal_ : 1.0f;
    for (std::size_t i = 0; i < scratch_.size(); ++i)
      pose_[i] = Blend(i < from_.size() ? from_[i] : BonePose{}, scratch_[i], w);
  } else {
    // Swapping reuses both buffers; the old pose left in scratch_ is overwritten by the next
    // Sample.
    pose_.swap(scratch_);
  }
}

void Animator::Awake() { EnsureInstalled(); }

void Animator::Update() {
  if (!animatePhysics) Advance(static_cast<float>(GetEngine().Time().deltaTime));
}

void Animator::FixedUpdate() {
  // Update and FixedUpdate test the same flag in opposite ways, so time is not counted twice.
  if (animatePhysics) Advance(static_cast<float>(engine::Time::kFixedDelta));
}

}  // namespace engine
