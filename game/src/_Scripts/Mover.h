// Moves its object along a path of world points and back: doors that open, walls that slide,
// lifts. Give the object a kinematic RigidBody so bodies it meets are pushed, not passed through.
//
// The clock is game time by default: a mover stands still while the level is frozen or paused
// and slows down with slow motion. `realTime` runs it on the player's clock instead (still only
// while the game runs), so slow motion, which stretches the wait for the shot, buys time against
// it.
#pragma once

#include <vector>

#include "engine/Engine.h"

namespace game {

class Mover : public engine::Component {
 public:
  // The fields and operations scene files may name.
  static void Describe(engine::ComponentFields<Mover>& fields);

  std::vector<engine::Vec3> points;  // world positions; the object is put at the first
  float speed = 1;                   // metres per second along the path
  float wait = 0;                    // seconds at each end of the path
  float startDelay = 0;              // seconds before it first moves
  bool realTime = false;
  bool pingPong = true;  // back along the path after its end; false: it stays at the end

  void Start() override;
  void FixedUpdate() override;
  void Update() override;

  // Where the object is `seconds` of its clock after the start (for tests and planning).
  engine::Vec3 PositionAt(double seconds) const;

 private:
  void Advance(double seconds);
  double clock_ = 0;
};

}  // namespace game
