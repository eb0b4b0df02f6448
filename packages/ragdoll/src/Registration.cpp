/*
 * Makes the ragdoll package known to the engine: a single call registers the humanoid animator
 * controller under its key, then the package's component types under string names.
 */
#include "engine/Registry.h"
#include "ragdoll/RagdollPackage.h"

namespace ragdoll {

void RegisterRagdollComponents() {
  engine::AnimatorLibrary::Register(kHumanoidController, HumanoidController());
  engine::ComponentRegistry::Instance()
      .Add<Ragdoll>("Ragdoll")
      .Add<CharacterController>("CharacterController")
      .Add<CharacterAnimation>("CharacterAnimation")
      .Add<UserControl>("UserControl")
      .Add<FollowCamera>("FollowCamera")
      .Add<OnScreenJoystick>("OnScreenJoystick")
      .Add<OnScreenLookPad>("OnScreenLookPad");
}

}  // namespace ragdoll
