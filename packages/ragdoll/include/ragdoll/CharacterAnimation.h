// CharacterAnimation: feeds the character controller's motion to the animator every fixed step
// ("Forward" 0..1, "Turn" -1..1, "OnGround"). Disabled, the animator is told the character
// stands still, so it settles into idle.
#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/physics/Animator.h"
#include "ragdoll/CharacterController.h"

namespace engine {
template <class T>
class ComponentFields;
}  // namespace engine

namespace ragdoll {

class CharacterAnimation : public engine::Component {
 public:
  // The fields and operations scene files may name.
  static void Describe(engine::ComponentFields<CharacterAnimation>& fields);

  engine::ComponentRef<CharacterController> character;  // default: on this object
  engine::ComponentRef<engine::Animator> animator;      // default: on this object

  void FixedUpdate() override;
  void OnDisable() override;

 private:
  engine::Animator* Anim() const;
};

}  // namespace ragdoll
