/*
 * Builds the humanoid's animator controller in code: four clips made from rows of keys, and the
 * transitions between them. Angles are in degrees, and a negative x swings a hanging limb
 * forwards. The track names must match kBoneNames, which also supplies the controller's bone list.
 * Idle and Walk end on the values they start with, so they repeat without a jerk.
 */
#include "ragdoll/HumanoidAnimation.h"

#include <array>
#include <initializer_list>

#include "ragdoll/Skeleton.h"

namespace ragdoll {

namespace {
using engine::AnimationClip;
using engine::AnimationKey;
using engine::AnimationTrack;

// A track of rotations only: {time, x, y, z} rows in degrees.
AnimationTrack Rot(const char* bone, std::initializer_list<std::array<float, 4>> rows) {
  AnimationTrack t{bone, {}};
  // The empty offset means these tracks turn a bone about its joint without shifting it.
  for (auto& r : rows) t.keys.push_back(AnimationKey{r[0], {r[1], r[2], r[3]}, {}});
  return t;
}

// A slow breath: the head tips back 2 degrees while the spine leans 2.5 forwards, which keeps the
// face nearly level. The arms' z angles have opposite signs because both lean outwards.
AnimationClip Idle() {
  AnimationClip c{"Idle", 2.0f, true, {}};
  c.tracks.push_back(Rot("Spine", {{0, 0, 0, 0}, {1, 2.5f, 0, 0}, {2, 0, 0, 0}}));
  c.tracks.push_back(Rot("Head", {{0, 0, 0, 0}, {1, -2, 0, 0}, {2, 0, 0, 0}}));
  c.tracks.push_back(Rot("UpperArmL", {{0, 0, 0, -6}, {1, 0, 0, -8}, {2, 0, 0, -6}}));
  c.tracks.push_back(Rot("UpperArmR", {{0, 0, 0, 6}, {1, 0, 0, 8}, {2, 0, 0, 6}}));
  c.tracks.push_back(Rot("LowerArmL", {{0, -8, 0, 0}}));
  c.tracks.push_back(Rot("LowerArmR", {{0, -8, 0, 0}}));
  return c;
}

// One stride takes 0.8 s. The right side runs half a cycle, 0.4 s, away from the left, and each
// arm swings against the leg on its own side.
AnimationClip Walk() {
  AnimationClip c{"Walk", 0.8f, true, {}};
  c.tracks.push_back(Rot("Spine", {{0, 5, 0, 0}}));
  c.tracks.push_back(Rot("UpperLegL", {{0, -25, 0, 0}, {0.4f, 25, 0, 0}, {0.8f, -25, 0, 0}}));
  c.tracks.push_back(Rot("UpperLegR", {{0, 25, 0, 0}, {0.4f, -25, 0, 0}, {0.8f, 25, 0, 0}}));
  // The knee bends most halfway through the leg's forward swing: the left leg swings from 0.4 to
  // 0.8 s, so its peak is at 0.6, and the right one's is at 0.2.
  c.tracks.push_back(Rot("LowerLegL", {{0, 5, 0, 0}, {0.4f, 5, 0, 0}, {0.6f, 45, 0, 0}, {0.8f, 5, 0, 0}}));
  c.tracks.push_back(Rot("LowerLegR", {{0, 5, 0, 0}, {0.2f, 45, 0, 0}, {0.4f, 5, 0, 0}, {0.8f, 5, 0, 0}}));
  c.tracks.push_back(Rot("UpperArmL", {{0, 20, 0, -5}, {0.4f, -20, 0, -5}, {0.8f, 20, 0, -5}}));
  c.tracks.push_back(Rot("UpperArmR", {{0, -20, 0, 5}, {0.4f, 20, 0, 5}, {0.8f, -20, 0, 5}}));
  c.tracks.push_back(Rot("LowerArmL", {{0, -15, 0, 0}}));
  c.tracks.push_back(Rot("LowerArmR", {{0, -15, 0, 0}}));
  return c;
}

// Only poses the limbs; there is no pelvis track, so the clip itself lifts nothing.
AnimationClip Jump() {
  AnimationClip c{"Jump", 0.6f, false, {}};
  for (const char* leg : {"UpperLegL", "UpperLegR"})
    c.tracks.push_back(Rot(leg, {{0, 0, 0, 0}, {0.15f, -50, 0, 0}, {0.45f, -50, 0, 0}, {0.6f, 0, 0, 0}}));
  for (const char* leg : {"LowerLegL", "LowerLegR"})
    c.tracks.push_back(Rot(leg, {{0, 0, 0, 0}, {0.15f, 80, 0, 0}, {0.45f, 80, 0, 0}, {0.6f, 0, 0, 0}}));
  c.tracks.push_back(Rot("UpperArmL", {{0, 0, 0, 0}, {0.15f, -80, 0, -20}, {0.45f, -80, 0, -20}, {0.6f, 0, 0, 0}}));
  c.tracks.push_back(Rot("UpperArmR", {{0, 0, 0, 0}, {0.15f, -80, 0, 20}, {0.45f, -80, 0, 20}, {0.6f, 0, 0, 0}}));
  return c;
}

AnimationClip Dive() {
  AnimationClip c{"Dive", 0.9f, false, {}};
  // The pelvis is the root, so pitching it tips the whole body; the offset lowers and advances it
  // at the same time.
  AnimationTrack pelvis{"Pelvis", {}};
  pelvis.keys = {{0, {0, 0, 0}, {}},
                 {0.25f, {70, 0, 0}, {0, -0.3f, 0.3f}},
                 {0.7f, {70, 0, 0}, {0, -0.3f, 0.3f}},
                 {0.9f, {0, 0, 0}, {}}};
  c.tracks.push_back(pelvis);
  for (const char* arm : {"UpperArmL", "UpperArmR"})
    c.tracks.push_back(Rot(arm, {{0, 0, 0, 0}, {0.25f, -95, 0, 0}, {0.7f, -95, 0, 0}, {0.9f, 0, 0, 0}}));
  c.tracks.push_back(Rot("Head", {{0, 0, 0, 0}, {0.25f, -30, 0, 0}, {0.7f, -30, 0, 0}, {0.9f, 0, 0, 0}}));
  return c;
}
}  // namespace

engine::AnimatorController HumanoidController() {
  engine::AnimatorController c;
  for (const char* b : kBoneNames) c.bones.emplace_back(b);
  c.states = {{"Idle", Idle(), 1}, {"Walk", Walk(), 1}, {"Jump", Jump(), 1}, {"Dive", Dive(), 1}};
  using engine::ConditionKind;
  // Jump and Dive lead only to Idle, so a character still moving afterwards passes through Idle
  // before it walks again.
  c.transitions = {
      {"", "Jump", {{kJumpTrigger, ConditionKind::Trigger, 0}}, false, 0.1f},
      {"", "Dive", {{kDiveTrigger, ConditionKind::Trigger, 0}}, false, 0.1f},
      {"Idle", "Walk", {{"Forward", ConditionKind::Greater, 0.1f}}, false, 0.2f},
      {"Walk", "Idle", {{"Forward", ConditionKind::Less, 0.1f}}, false, 0.2f},
      {"Jump", "Idle", {}, true, 0.2f},
      {"Dive", "Idle", {}, true, 0.3f},
  };
  c.defaultState = "Idle";
  return c;
}

}  // namespace ragdoll
