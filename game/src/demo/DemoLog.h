// The engine's demo scene component: shows scenes, the loop, sequences in both clocks and the
// key/value store working together, in the log.
#pragma once

#include "engine/Engine.h"

namespace game {

class DemoLog : public engine::Component {
 public:
  double freezeAt = 1.0;  // game seconds after start at which time stops (scale 0)

  void Awake() override;
  void Start() override;
  void FixedUpdate() override { ++fixedSteps; }
  void Update() override;

  int fixedSteps = 0;

 private:
  engine::Routine GameClock();
  engine::Routine RealClock();
  bool frozen_ = false;
};

void RegisterDemoComponents(engine::ComponentRegistry& r);

}  // namespace game
