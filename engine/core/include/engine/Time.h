// The engine's clocks, sampled once per frame.
// Game time advances by real time multiplied by the global time scale; real time does not.
// Fixed steps run at 50 per second of game time (none while the scale is 0).
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace engine {

// The engine's clocks (Engine::Time), sampled at the start of each frame; every field is in seconds.
struct Time {
  // Game time per fixed step: 50 steps per second of game time.
  static constexpr double kFixedDelta = 0.02;
  static constexpr double kMaxFrameDelta = 1.0 / 3.0;  // a hitch never runs more than this at once

  double time = 0;               // game time since start, seconds
  double unscaledTime = 0;       // real time since start, seconds
  double deltaTime = 0;          // game time of this frame (kFixedDelta inside a fixed step)
  double unscaledDeltaTime = 0;  // real time of this frame
  double fixedTime = 0;          // game time of the last fixed step
  double sceneLoadTime = 0;      // game time at which the active scene was loaded
  double timeScale = 1;          // global; 0 freezes game time and fixed steps
  std::uint64_t frameCount = 0;  // frames begun so far
  // True while FixedUpdate and the physics step run.
  bool inFixedStep = false;
};

// The local wall clock ("now"). On a real device it is the system clock, whatever the frames
// took (a stall of minutes is minutes of "now"); headless it is a virtual clock that starts at
// the system time and advances only by the frame times, so a 60 s cooldown passes in 60 s of
// virtual time. The backend says which one the engine runs on. Either can be set by tests;
// later reads advance from the set value.
class WallClock {
 public:
  // A local wall-clock date and time.
  using TimePoint = std::chrono::system_clock::time_point;
  // "Now" on this clock.
  TimePoint Now() const {
    if (system_) return std::chrono::system_clock::now() + offset_;
    return base_ +
           std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(elapsed_));
  }
  // Sets "now" (tests); later reads advance from it.
  void Set(TimePoint now) {
    offset_ = now - std::chrono::system_clock::now();
    base_ = now;
    elapsed_ = 0;
  }
  // The engine's frame clock: moves the virtual clock; the system clock moves by itself.
  void Advance(double seconds) { elapsed_ += seconds; }
  // Switching starts the new clock from the system time.
  void FollowSystemClock(bool follow) {
    system_ = follow;
    Set(std::chrono::system_clock::now());
  }
  // Whether "now" is the system clock (a real device) or the virtual one (headless).
  bool FollowsSystemClock() const { return system_; }
  // "2026-12-23 08:15:02" in local time.
  static std::string FormatLocal(TimePoint t);

 private:
  bool system_ = false;
  std::chrono::system_clock::duration offset_{};       // system clock: what Set moved it by
  TimePoint base_ = std::chrono::system_clock::now();  // virtual clock: the start, plus frames
  double elapsed_ = 0;
};

}  // namespace engine
