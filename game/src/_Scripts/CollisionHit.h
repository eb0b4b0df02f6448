// The projectile: launched along world X when activated; its first contacts decide the level.
#pragma once

#include "engine/Engine.h"
#include "engine/physics/RigidBody.h"
#include "ragdoll/Ragdoll.h"

namespace game {

class CursorControll;
class PauseGame;

class CollisionHit : public engine::Component {
 public:
  // The fields and operations scene files may name.
  static void Describe(engine::ComponentFields<CollisionHit>& fields);

  engine::ComponentRef<engine::RigidBody> rb;
  engine::ComponentRef<ragdoll::Ragdoll> puppetMasterPresident;
  engine::PrefabRef deadSound;
  engine::PrefabRef bloodSound;
  engine::GameObjectRef panelWin;
  engine::GameObjectRef panelLose;
  bool isPresident = false;
  engine::ComponentRef<PauseGame> pauseGame;
  int currentLevel = 0;

  void Start() override;
  void OnContactBegin(const engine::Contact& contact) override;

  // Which sequences have run to their end (for the autoplay report and tests).
  bool won = false;
  bool lost = false;
  // What the projectile touched first, which decides the level (the built-in player's search
  // reads it at once instead of waiting for the panel).
  enum class FirstContact { None, President, Other };
  FirstContact firstContact = FirstContact::None;
  // The level's game time when its end was reported (Quest::SecondsInPlay); -1 before.
  double endedAfter = -1;

 private:
  engine::Routine Win();
  engine::Routine Lose();
  void ReportEnd(const char* outcome);  // "Level3 won after 10.05 s of game time.", once
  bool endReported_ = false;
  engine::ComponentRef<CursorControll> cursorControll_;
};

// A body that may touch the protected character: each contact event knocks the ragdoll down
// for a second of real time.
class CollisionPresident : public engine::Component {
 public:
  // The fields and operations scene files may name.
  static void Describe(engine::ComponentFields<CollisionPresident>& fields);

  engine::ComponentRef<ragdoll::Ragdoll> puppetMaster;
  void OnContactBegin(const engine::Contact& c) override { Touch(c); }
  void OnContactStay(const engine::Contact& c) override { Touch(c); }
  void OnContactEnd(const engine::Contact& c) override { Touch(c); }

 private:
  void Touch(const engine::Contact& c);
};

}  // namespace game
