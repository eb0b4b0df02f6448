// The level's head-up display: its number and the seconds left until the shot (the full wait
// while the level is frozen at its start gate, nothing once the shot is fired).
#pragma once

#include "engine/Engine.h"
#include "engine/Ui.h"

namespace game {

class ShooterControll;

class LevelHud : public engine::Component {
 public:
  // The fields and operations scene files may name.
  static void Describe(engine::ComponentFields<LevelHud>& fields);

  int levelNumber = 1;
  engine::ComponentRef<engine::UiText> levelValue;  // shows the number
  engine::ComponentRef<engine::UiText> shotValue;   // shows "5.2"
  engine::GameObjectRef shotTimer;                  // hidden once the shot is fired
  engine::ComponentRef<ShooterControll> shooter;

  void Start() override;
  void Update() override;
};

// A short camera move at the start gate: from behind the shooter along the line of fire, past
// the President, to the player's view, on the player's clock (the level is frozen meanwhile).
// It ends early when the level starts and hands the camera back to the follow camera.
class GateCamera : public engine::Component {
 public:
  // The fields and operations scene files may name.
  static void Describe(engine::ComponentFields<GateCamera>& fields);

  engine::GameObjectRef shooter;
  engine::GameObjectRef president;
  float duration = 4;   // seconds of the whole move
  float pinnedAt = -1;  // 0..1: show that point of the move and stay there (screenshots); -1: play it

  void Start() override;
  void LateUpdate() override;

 private:
  double startedAt_ = -1;
  bool done_ = false;
};

}  // namespace game
