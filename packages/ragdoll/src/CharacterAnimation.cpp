/*
 * Copies the controller's movement into the animator's parameters once per physics step. Both ends
 * are looked up on every step, the explicit reference first and then the same object, and a step
 * with either missing changes nothing.
 */
#include "ragdoll/CharacterAnimation.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"

namespace ragdoll {

void CharacterAnimation::Describe(engine::ComponentFields<CharacterAnimation>& fields) {
  fields.Field("character", &CharacterAnimation::character).Field("animator", &CharacterAnimation::animator);
}

engine::Animator* CharacterAnimation::Anim() const {
  if (engine::Animator* a = animator.Get()) return a;
  return Object().GetComponent<engine::Animator>();
}

void CharacterAnimation::FixedUpdate() {
  engine::Animator* a = Anim();
  CharacterController* c = character.Get();
  if (!c) c = Object().GetComponent<CharacterController>();
  if (!a || !c) return;
  bool moving = c->IsActiveAndEnabled();
  a->SetFloat("Forward", moving ? c->ForwardAmount() : 0.0f);
  a->SetFloat("Turn", moving ? c->TurnAmount() : 0.0f);
  a->SetBool("OnGround", c->IsGrounded());
}

// Without this the last Forward would stay in the animator and could hold it in Walk.
void CharacterAnimation::OnDisable() {
  if (engine::Animator* a = Anim()) {
    a->SetFloat("Forward", 0);
    a->SetFloat("Turn", 0);
  }
}

}  // namespace ragdoll
