// Footsteps: while the character walks on the ground, one of `clips` plays every `stride` metres,
// in turn, through the AudioSource on the same object (the "Game" mixer, so the sound switch
// mutes them with the rest).
#pragma once

#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Engine.h"
#include "ragdoll/CharacterController.h"

namespace game {

class Footsteps : public engine::Component {
 public:
  // The fields and operations scene files may name.
  static void Describe(engine::ComponentFields<Footsteps>& fields);

  std::vector<std::string> clips;
  float stride = 0.75f;  // metres walked between two steps

  void Start() override;
  void Update() override;
  int StepsPlayed() const { return steps_; }

 private:
  engine::Vec3 last_;
  float walked_ = 0;
  int steps_ = 0;
};

}  // namespace game
