// The level's start gate: the level opens frozen; the start control lets it run.
#pragma once

#include "engine/Engine.h"
#include "ragdoll/CharacterAnimation.h"
#include "ragdoll/CharacterController.h"

namespace game {

class ControlSetup;
class CursorControll;
class DeviceType;
class PauseGame;
class ShooterControll;
class SlowMo;

class Quest : public engine::Component {
 public:
  // The fields and operations scene files may name.
  static void Describe(engine::ComponentFields<Quest>& fields);

  engine::ComponentRef<SlowMo> slowMo;
  engine::ComponentRef<PauseGame> pauseGame;
  engine::ComponentRef<ShooterControll> shootCon;
  engine::ComponentRef<ControlSetup> controlSetup;
  engine::ComponentRef<DeviceType> deviceType;
  engine::ComponentRef<ragdoll::CharacterController> charCon;
  engine::ComponentRef<ragdoll::CharacterAnimation> cheraAnim;
  engine::GameObjectRef questPanel;  // the start panel, hidden once the level runs
  // The lower part of the view the camera keeps clear while the start panel shows (its hint and
  // Start button sit there), as a fraction of the screen's height.
  float gateClearBottom = 0.45f;
  bool started = false;
  double startedAt = -1;  // game time of the start

  void Start() override;
  void QuestStart();
  // A level's game time: the seconds of game time since its start (0 before it).
  double SecondsInPlay() const { return started ? GetEngine().Time().time - startedAt : 0; }

 private:
  // The follow camera's clear parts below, set back at the start.
  void KeepClearBelow(bool gate);
  float playClearBottom_ = -1, playClearBottomMobile_ = -1;
  engine::ComponentRef<CursorControll> cursorControll_;
};

}  // namespace game
