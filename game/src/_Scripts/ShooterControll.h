// The shooter: one timed shot per level, after the aiming line has shown where it goes.
#pragma once

#include "engine/Engine.h"
#include "engine/Rendering.h"

namespace game {

class ShooterControll : public engine::Component {
 public:
  engine::GameObjectRef gunSound;
  engine::GameObjectRef bulletVelocity;
  engine::ComponentRef<engine::LineRenderer> lineRenderer;
  float timeToShoot = 8;
  float timeQuest = 3;  // kept for the scene data
  bool shot = false;    // the shot has been fired

  void Start() override { (void)StartSequence(Shoot()); }

 private:
  engine::Routine Shoot();
};

}  // namespace game
