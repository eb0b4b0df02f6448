// The humanoid animator controller, registered in the AnimatorLibrary as "Humanoid":
//
//   state  clip                         enters on
//   Idle   breathing, arms slightly out  start; the end of Jump and Dive; Forward < 0.1
//   Walk   leg and arm swing (0.8 s)    Forward > 0.1 (from Idle)
//   Jump   legs tucked, arms up (0.6 s) trigger "MateyJump" (from any state)
//   Dive   body pitched forwards (0.9 s) trigger "Dive" (from any state)
//
// Angles follow the skeleton (Skeleton.h): a positive turn about x swings a hanging limb
// backwards and leans the spine forwards.
#pragma once

#include "engine/physics/Animator.h"

namespace ragdoll {

// The AnimatorLibrary name of HumanoidController().
inline constexpr const char* kHumanoidController = "Humanoid";
// The trigger that plays the jump.
inline constexpr const char* kJumpTrigger = "MateyJump";
// The trigger that plays the dive.
inline constexpr const char* kDiveTrigger = "Dive";

// The humanoid's states (idle, walk, jump, dive) over the bones of DefaultHumanoid().
engine::AnimatorController HumanoidController();

}  // namespace ragdoll
