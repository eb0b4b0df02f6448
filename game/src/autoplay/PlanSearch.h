// The built-in player's search for a winning plan. The headless simulation is deterministic, so a
// plan can be tried on an exact copy of the running game: at the frame the level starts the
// process forks, the child plays one candidate plan until the projectile's first contact and
// reports, and the parent, untouched, goes on with the next candidate or plays the first plan
// that won. Where there are no copies (no fork in a browser, or --autoplay=serial) the candidates
// are played in the game itself, one per visit of the level, reloading it after each loss
// (SeededSearch). Candidates come simplest first (walk to the line; a detour; one ability; then
// mixtures), drawn from a generator seeded by the level, so a search is repeatable.
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>

#include "autoplay/Plan.h"

namespace engine {
class Engine;
}

namespace game {

// What the player can read off a level at its start: where the shot comes from, when, and
// where the President and the character stand.
struct LevelFacts {
  std::string scene;
  engine::Vec3 muzzle;     // the projectile's start; it flies along +x
  engine::Vec3 player;     // the character's feet
  float presidentX = 0;    // where the line ends
  double timeToShoot = 8;  // game seconds from the start
  static std::optional<LevelFacts> Read(engine::Engine& e);
};

class PlanSearch {
 public:
  explicit PlanSearch(LevelFacts facts);
  // The candidate after `tried` others.
  Plan Next(int tried);
  // The plan that walks straight onto the line of fire and waits there.
  static Plan Straight(const LevelFacts& facts);

 private:
  // From the generator's bits by our own mapping: the standard distributions differ between
  // standard libraries, and a search must be the same on all of them.
  float Uniform(float a, float b) {
    return a + (b - a) * static_cast<float>(static_cast<double>(rng_()) * (1.0 / 4294967296.0));
  }
  int Frames(double seconds) const { return static_cast<int>(std::lround(seconds * 60)); }
  // The frame at which the projectile is due at `x`, with slow motion held over [from, until).
  int PassFrame(float x, int slowFrom, int slowUntil) const;
  Plan::Waypoint Anywhere();
  Plan::Waypoint OnTheLine();

  LevelFacts facts_;
  std::mt19937 rng_;
  float minX_, maxX_, minZ_, maxZ_;
};

// The candidates of a search in the running game, one after another: a plan found earlier for the
// level first, when there is one, then PlanSearch's in its order.
class SeededSearch {
 public:
  SeededSearch(LevelFacts facts, std::optional<Plan> seed);
  // The next candidate to play.
  Plan Next();
  // Candidates handed out so far, the seed included.
  int Tried() const { return tried_; }

 private:
  PlanSearch search_;
  std::optional<Plan> seed_;
  int tried_ = 0;
  int searched_ = 0;  // of them, PlanSearch's
};

// Outcome of one candidate played in a forked copy of the game.
struct Trial {
  bool won = false;
  double gameSeconds = 0;  // from the start to the projectile's first contact
};

}  // namespace game
