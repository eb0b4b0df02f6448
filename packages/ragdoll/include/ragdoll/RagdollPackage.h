// The ragdoll package: one include for game code.
//
//   ragdoll::RegisterRagdollComponents();  // once at start-up, after the physics components
//
// Scene component types: Ragdoll, CharacterController, CharacterAnimation, UserControl,
// FollowCamera, OnScreenJoystick, OnScreenLookPad. Animator controller: "Humanoid".
#pragma once

#include "ragdoll/CharacterAnimation.h"
#include "ragdoll/CharacterController.h"
#include "ragdoll/FollowCamera.h"
#include "ragdoll/HumanoidAnimation.h"
#include "ragdoll/OnScreenControls.h"
#include "ragdoll/Ragdoll.h"
#include "ragdoll/Skeleton.h"
#include "ragdoll/UserControl.h"

namespace ragdoll {

// Registers the package's component types and the "Humanoid" animator controller.
void RegisterRagdollComponents();

}  // namespace ragdoll
