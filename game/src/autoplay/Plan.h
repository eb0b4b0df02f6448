// An input plan for one level: what the built-in player does, frame by frame, from the frame the
// level's start control was pressed. Plans are found by PlanSearch, played by PlanRunner, and
// kept as JSON so a run can be replayed (--autoplay=replay --plans=FILE).
//
//   {"scene": "Level4", "route": [{"x": -3, "z": 1.5, "leaveAt": 0}, ...],
//    "jumpAt": 402, "diveAt": -1, "slowFrom": -1, "slowUntil": -1}
//
// Frames count the player's frames (real time), so a plan means the same whatever slow motion
// does to game time. -1 means "never".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace engine {
class Engine;
}

namespace game {

enum class Ability { Jump, Dive, SlowMotion };
std::string_view AbilityName(Ability a);  // "jump", "dive", "slowmo"
std::optional<Ability> AbilityFromName(std::string_view name);

struct Plan {
  struct Waypoint {
    float x = 0, z = 0;  // a point on the ground the character walks to
    int leaveAt = 0;     // the character waits here at least until this frame
  };
  std::string scene;
  std::vector<Waypoint> route;  // in order; the character stays at the last one
  int jumpAt = -1;
  int diveAt = -1;
  int slowFrom = -1, slowUntil = -1;  // slow motion held from the first frame up to the second

  bool Uses(Ability a) const;
  Plan Without(Ability a) const;
};

// What a plans file may hold: a few kilobytes per level are written.
inline constexpr std::uint64_t kMaxPlansFileBytes = 16ull << 20;
// Reads and writes a file of plans, one per level scene.
std::vector<Plan> ReadPlans(const std::string& file);
void WritePlans(const std::string& file, const std::vector<Plan>& plans);
// Where a run reads `file` from: as given when it is found there or is absolute; a relative one
// that is not is looked for in `streamingAssets` (the assets' StreamingAssets folder, where a
// build that cannot search quickly, the browser's, finds the plans it ships with).
std::string PlansFileToRead(const std::string& file, const std::string& streamingAssets);

// Plays a plan in the running level: steers the character along the route (closed-loop, so the
// walk is the same however the character was pushed) and presses the jump, dive and slow-motion
// inputs at their frames. Jump is the character's own jump; dive and slow motion go through the
// game's key handlers (X, Shift) as the engine's synthetic input.
class PlanRunner {
 public:
  explicit PlanRunner(Plan plan) : plan_(std::move(plan)) {}
  // Call once a frame, from the frame the level started (frame 0).
  void Step(engine::Engine& e);
  int Frame() const { return frame_; }

 private:
  Plan plan_;
  int frame_ = 0;
  std::size_t waypoint_ = 0;
};

}  // namespace game
