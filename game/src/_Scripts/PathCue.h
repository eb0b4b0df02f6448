// Shows whether the player stands in the shot's path before the shot: the path's footprint on
// the ground under the aiming line, and both in another colour (and the footprint wider) while
// any part of the player's ragdoll is in the projectile's path.
#pragma once

#include "engine/Engine.h"
#include "engine/Rendering.h"

namespace game {

class PathCue : public engine::Component {
 public:
  // The fields and operations scene files may name.
  static void Describe(engine::ComponentFields<PathCue>& fields);

  engine::ComponentRef<engine::LineRenderer> aimLine;
  engine::ComponentRef<engine::LineRenderer> footprint;
  engine::GameObjectRef player;
  float radius = 0.06f;  // the projectile's
  engine::Color outColor{1, 0.09f, 0.27f, 1};
  engine::Color inColor{0.3f, 1, 0.45f, 1};
  float footprintWidth = 0.12f;  // while the player is out of the path; twice that in it

  bool inPath = false;  // this frame

  void Update() override;
};

}  // namespace game
