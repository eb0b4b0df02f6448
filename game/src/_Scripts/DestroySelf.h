// Spawned effects remove themselves after 4 s of game time.
#pragma once

#include "engine/Engine.h"

namespace game {

class DestroySelf : public engine::Component {
 public:
  void Start() override { (void)StartSequence(Run()); }

 private:
  engine::Routine Run() {
    co_await engine::WaitGameSeconds{4};
    GetEngine().Destroy(&Object());
  }
};

}  // namespace game
