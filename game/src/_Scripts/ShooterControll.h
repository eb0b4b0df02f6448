// The shooter: one timed shot per level, after the aiming line has shown where it goes.
#pragma once

#include "engine/Engine.h"
#include "engine/Rendering.h"

namespace game {

class ShooterControll : public engine::Component {
 public:
  // The fields and operations scene files may name.
  static void Describe(engine::ComponentFields<ShooterControll>& fields);

  engine::GameObjectRef gunSound;
  engine::GameObjectRef bulletVelocity;
  engine::ComponentRef<engine::LineRenderer> lineRenderer;
  float timeToShoot = 8;
  float timeQuest = 3;  // kept for the scene data
  bool shot = false;    // the shot has been fired

  void Start() override {
    startedAt_ = GetEngine().Time().time;
    (void)StartSequence(Shoot());
  }
  // Game seconds until the shot: the whole wait before the shooter's first frame.
  double SecondsToShot() const {
    return startedAt_ < 0 ? timeToShoot : timeToShoot - (GetEngine().Time().time - startedAt_);
  }

 private:
  double startedAt_ = -1;
  engine::Routine Shoot();
};

}  // namespace game
