/*
 * Turns a running clock into a position on a chain of points. Depending on realTime, FixedUpdate
 * or Update passes its frame time to Advance, which adds it to clock_ and moves the object to
 * PositionAt(clock_). PositionAt depends only on its argument and the fields, so it can be asked
 * about other moments too.
 */
#include "_Scripts/Mover.h"

#include <cmath>

#include "engine/Registry.h"

namespace game {

void Mover::Describe(engine::ComponentFields<Mover>& fields) {
  fields.Field("points", &Mover::points)
      .Field("speed", &Mover::speed)
      .Field("wait", &Mover::wait)
      .Field("startDelay", &Mover::startDelay)
      .Field("realTime", &Mover::realTime)
      .Field("pingPong", &Mover::pingPong);
}

void Mover::Start() {
  if (!points.empty()) GetTransform().SetPosition(points.front());
}

void Mover::FixedUpdate() {
  if (!realTime) Advance(GetEngine().Time().deltaTime);
}

void Mover::Update() {
  // The player's clock, but only while the game runs: frozen at the start gate and paused, the
  // world holds still.
  auto& e = GetEngine();
  if (realTime && e.TimeScale() > 0) Advance(e.Time().unscaledDeltaTime);
}

void Mover::Advance(double seconds) {
  if (points.size() < 2) return;
  clock_ += seconds;
  GetTransform().SetPosition(PositionAt(clock_));
}

engine::Vec3 Mover::PositionAt(double seconds) const {
  if (points.empty()) return {};
  double length = 0;
  for (std::size_t i = 1; i < points.size(); ++i) length += engine::Length(points[i] - points[i - 1]);
  // Also guards the division by speed below.
  if (length <= 0 || speed <= 0) return points.front();
  // One leg is the path once, then the wait at its end.
  const double travel = length / speed, leg = travel + wait;
  double t = std::max(0.0, seconds - startDelay);
  bool back = false;
  if (pingPong) {
    const double round = 2 * leg;
    t = std::fmod(t, round);
    // The second half of a round is the way back: with length 4, speed 2 and wait 1 a leg is 3 s,
    // so t = 4 becomes 1, along is 2, and the object is at 4 - 2 = 2.
    if (t >= leg) {
      back = true;
      t -= leg;
    }
  } else {
    t = std::min(t, travel);
  }
  double along = std::min(t, travel) * speed;
  if (back) along = length - along;
  for (std::size_t i = 1; i < points.size(); ++i) {
    const double piece = engine::Length(points[i] - points[i - 1]);
    // The last piece takes any remainder, so rounding cannot run off the path.
    if (along <= piece || i + 1 == points.size()) {
      const float u = piece > 0 ? static_cast<float>(std::min(1.0, along / piece)) : 1.0f;
      return points[i - 1] + (points[i] - points[i - 1]) * u;
    }
    along -= piece;
  }
  return points.back();
}

}  // namespace game
