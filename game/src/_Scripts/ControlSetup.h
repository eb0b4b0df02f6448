// The player's jump and dive on top of the ragdoll package: a press starts the jump and lifts
// the character; held for 0.5 s it goes limp for 0.2 s; a release cuts the hold short.
#pragma once

#include <cstdint>

#include "engine/Engine.h"
#include "engine/Ui.h"
#include "engine/physics/Animator.h"
#include "ragdoll/CharacterController.h"
#include "ragdoll/Ragdoll.h"

namespace game {

class ControlSetup : public engine::Component {
 public:
  // The fields and operations scene files may name.
  static void Describe(engine::ComponentFields<ControlSetup>& fields);

  engine::ComponentRef<engine::Animator> animator;
  engine::GameObjectRef targetObject;
  engine::Vec3 translationVector{0, 0.075f, 0};
  engine::Space space = engine::Space::Self;
  bool isJumping = false;
  bool isTranslating = false;
  engine::ComponentRef<ragdoll::Ragdoll> puppetMaster;
  bool isMobile = false;
  engine::ComponentRef<engine::UiButton> jumpButton;
  // The character whose own jump a press starts too, so the jump lifts the body off the ground
  // (the translation alone moves it by centimetres); none: the press only animates.
  engine::ComponentRef<ragdoll::CharacterController> character;

  void Start() override;
  void OnEnable() override;
  void Update() override;
  void FixedUpdate() override;
  void Dive();
  void OnJumpButtonDown(const engine::PointerEventData&);
  void OnJumpButtonUp(const engine::PointerEventData&);

 private:
  void Press();
  void Release();
  engine::Routine Jump(bool waitForHold);
  void SetRagdoll(ragdoll::Ragdoll::State s);
  // The frame the controls went live in: a press seen going down in it is the one that made
  // them live (the level's Start click), not a jump.
  std::uint64_t enabledInFrame_ = 0;
};

}  // namespace game
