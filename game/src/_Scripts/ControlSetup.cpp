/*
 * Turns mouse, keyboard or touch input into a jump played on the animator, the character
 * controller and the ragdoll. Update on a computer and the button trigger hooked up by Start on
 * mobile both end in Press and Release, so one set of rules serves both. Press runs Jump(true);
 * Release replaces it with Jump(false). Jump sets and clears isJumping, which decides whether
 * either may act, and isTranslating, which lets FixedUpdate move targetObject.
 */
#include "_Scripts/ControlSetup.h"

#include "engine/Registry.h"

namespace game {

void ControlSetup::Describe(engine::ComponentFields<ControlSetup>& fields) {
  fields.Field("animator", &ControlSetup::animator)
      .Field("targetObject", &ControlSetup::targetObject)
      .Field("translationVector", &ControlSetup::translationVector)
      .Field("space", &ControlSetup::space)
      .Field("puppetMaster", &ControlSetup::puppetMaster)
      .Field("isMobile", &ControlSetup::isMobile)
      .Field("jumpButton", &ControlSetup::jumpButton)
      .Field("character", &ControlSetup::character)
      .Method("Dive", &ControlSetup::Dive);
}

void ControlSetup::Start() {
  // isMobile has to be set before this runs: a later change silences Update's input without
  // hooking up the button.
  if (!isMobile) return;
  auto* button = jumpButton.Get();
  if (!button) return;
  auto* trigger = button->Object().GetComponent<engine::UiPointerTrigger>();
  if (!trigger) trigger = &button->Object().AddComponent<engine::UiPointerTrigger>();
  trigger->Add(engine::PointerTriggerType::PointerDown,
               [this](const engine::PointerEventData& d) { OnJumpButtonDown(d); });
  trigger->Add(engine::PointerTriggerType::PointerUp, [this](const engine::PointerEventData& d) { OnJumpButtonUp(d); });
}

void ControlSetup::OnEnable() { enabledInFrame_ = GetEngine().Time().frameCount; }

void ControlSetup::Update() {
  if (isMobile) return;
  engine::Engine& e = GetEngine();
  const engine::Input& in = e.Input();
  if (in.GetKeyDown(engine::Key::X)) Dive();
  // A click whose press and release reach the same frame (a quick click in a slow frame) clicks
  // the Start button and then, with the controls it enabled, would jump as well.
  if (in.GetMouseButtonDown(0) && e.Time().frameCount != enabledInFrame_) Press();
  if (in.GetMouseButtonUp(0)) Release();
}

void ControlSetup::FixedUpdate() {
  if (!isJumping || !isTranslating) return;
  // translationVector is a rate per second: the default 0.075 adds up to about 0.05 over a full
  // 0.7 s jump.
  if (auto* target = targetObject.Get())
    target->GetTransform().Translate(translationVector * static_cast<float>(GetEngine().Time().deltaTime), space);
}

void ControlSetup::Dive() {
  if (auto* a = animator.Get()) a->SetTrigger("Dive");
}

void ControlSetup::OnJumpButtonDown(const engine::PointerEventData&) { Press(); }
void ControlSetup::OnJumpButtonUp(const engine::PointerEventData&) { Release(); }

void ControlSetup::Press() {
  if (isJumping) return;
  if (auto* c = character.Get(); c && c->Enabled()) c->Jump();
  (void)StartSequence(Jump(true));
}

void ControlSetup::Release() {
  if (!isJumping) return;
  // The running Jump has to stop first, or it would revive the ragdoll and clear the flags in the
  // middle of the new one. Released at 0.2 s, the body goes limp at once and recovers at 0.4 s;
  // released at 0.6 s, already limp, it recovers at 0.8 s instead of 0.7 s.
  StopAllSequences();
  (void)StartSequence(Jump(false));
}

void ControlSetup::SetRagdoll(ragdoll::Ragdoll::State s) {
  if (auto* r = puppetMaster.Get()) r->state = s;
}

engine::Routine ControlSetup::Jump(bool waitForHold) {
  isJumping = true;
  isTranslating = true;
  if (auto* a = animator.Get()) a->SetTrigger("MateyJump");
  if (waitForHold) co_await engine::WaitGameSeconds{0.5};
  SetRagdoll(ragdoll::Ragdoll::State::Dead);
  co_await engine::WaitGameSeconds{0.2};
  SetRagdoll(ragdoll::Ragdoll::State::Alive);
  isJumping = false;
  isTranslating = false;
}

}  // namespace game
