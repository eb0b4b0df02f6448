/*
 * Turns the projectile's contacts into the end of a level. Start launches the body, and
 * OnContactBegin then starts a Lose or Win sequence depending on whether the other object carries
 * the president tag. Each sequence waits three real seconds, shows its panel and cursor, mutes the
 * listener, and ends in ReportEnd, which logs the outcome once. CollisionPresident separately
 * knocks the ragdoll down on contact and schedules its revival.
 */
#include "_Scripts/CollisionHit.h"

#include <cstdio>

#include "_Scripts/CursorControll.h"
#include "_Scripts/PauseGame.h"
#include "_Scripts/Quest.h"
#include "_Scripts/SceneObjects.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "generated/SceneNames.h"

namespace game {

void CollisionHit::Describe(engine::ComponentFields<CollisionHit>& fields) {
  fields.Field("rb", &CollisionHit::rb)
      .Field("puppetMasterPresident", &CollisionHit::puppetMasterPresident)
      .Field("deadSound", &CollisionHit::deadSound)
      .Field("bloodSound", &CollisionHit::bloodSound)
      .Field("panelWin", &CollisionHit::panelWin)
      .Field("panelLose", &CollisionHit::panelLose)
      .Field("pauseGame", &CollisionHit::pauseGame)
      .Field("currentLevel", &CollisionHit::currentLevel);
}

// Replaces only the X speed: a body moving at (0, -2, 1) leaves at (50, -2, 1).
void CollisionHit::Start() {
  if (auto* body = rb.Get()) {
    engine::Vec3 v = body->Velocity();
    body->SetVelocity({50, v.y, v.z});
  }
  cursorControll_ = CursorControll::Instance();
}

void CollisionHit::ReportEnd(const char* outcome) {
  // Every contact starts a sequence of its own (a ragdoll has many limbs): the first to end
  // ends the level.
  if (endReported_) return;
  endReported_ = true;
  auto& e = GetEngine();
  engine::GameObject* game = e.Find(names::level::kGame);
  const Quest* quest = game ? game->GetComponent<Quest>() : nullptr;
  // Without a Quest on the game object, the time is counted from the scene load.
  endedAfter = quest ? quest->SecondsInPlay() : e.Time().time - e.Time().sceneLoadTime;
  char line[160];
  // A long scene name is cut to fit the buffer, not written past it.
  std::snprintf(line, sizeof line, "%s %s after %.2f s of game time.", e.ActiveSceneName().c_str(), outcome,
                endedAfter);
  engine::Log::Info(line);
}

void CollisionHit::OnContactBegin(const engine::Contact& contact) {
  const bool president = contact.other && contact.other->CompareTag(names::tag::kPresident);
  if (firstContact == FirstContact::None) firstContact = president ? FirstContact::President : FirstContact::Other;
  if (president) {
    if (auto* president = puppetMasterPresident.Get()) president->state = ragdoll::Ragdoll::State::Dead;
    engine::Vec3 at = GetTransform().Position();
    if (deadSound) GetEngine().Instantiate(deadSound, at);
    if (bloodSound) GetEngine().Instantiate(bloodSound, at);
    (void)StartSequence(Lose());
    // Later contacts with other objects no longer start Win, but a Win already waiting still runs
    // to its end, so both won and lost can become true.
    isPresident = true;
  } else if (!isPresident) {
    (void)StartSequence(Win());
  }
}

engine::Routine CollisionHit::Win() {
  co_await engine::WaitRealSeconds{3};
  auto& e = GetEngine();
  // Winning with currentLevel 3 stores "Level4" as 1.
  e.Store().SetInt("Level" + std::to_string(currentLevel + 1), 1);
  e.FlushStore();
  Show(panelWin);
  if (auto* c = cursorControll_.Get()) c->ShowCursor();
  if (auto* p = pauseGame.Get()) p->SetEnabled(false);
  e.SetTimeScale(0);
  e.Store().SetInt("vk", 1);
  e.Audio().SetListenerVolume(0);
  won = true;
  ReportEnd("won");
}

engine::Routine CollisionHit::Lose() {
  co_await engine::WaitRealSeconds{3};
  auto& e = GetEngine();
  Show(panelLose);
  if (auto* c = cursorControll_.Get()) c->ShowCursor();
  e.Audio().SetListenerVolume(0);
  if (auto* p = pauseGame.Get()) p->SetEnabled(false);
  lost = true;
  ReportEnd("lost");
}

void CollisionPresident::Describe(engine::ComponentFields<CollisionPresident>& fields) {
  fields.Field("puppetMaster", &CollisionPresident::puppetMaster);
}

void CollisionPresident::Touch(const engine::Contact& c) {
  if (!c.other || !c.other->CompareTag(names::tag::kPresident)) return;
  if (auto* r = puppetMaster.Get()) r->state = ragdoll::Ragdoll::State::Dead;
  // Timers are independent: each one revives the ragdoll when it ends.
  (void)StartDelayed(
      [ref = puppetMaster] {
        // The reference is resolved again when the timer fires, so a ragdoll that no longer
        // resolves is skipped.
        if (auto* r = ref.Get()) r->state = ragdoll::Ragdoll::State::Alive;
      },
      1.0);
}

}  // namespace game
