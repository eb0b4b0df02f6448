// The headless ("null") backend: no window, a deterministic virtual clock at a fixed frame time,
// scripted input, and the GUI kept as the engine's recorded draw list. Tests and CI run on it.
//
// Input script (JSON): {"events": [
//   {"t": 1.0, "key": "Space", "down": true},       key down (or "down": false for up)
//   {"t": 1.5, "pointer": [540, 960]},              move the pointer
//   {"t": 2.0, "click": [540, 960]},                mouse button 0 down here, up the next frame
//   {"t": 2.0, "mouse": 1, "down": true},           any mouse button down / up
//   {"t": 3.0, "touch": [100, 1800], "id": 0, "phase": "Began"}   Began, Moved, Ended
//   {"t": 4.0, "focus": false},                     the window loses (true: regains) focus
//   {"t": 5.0, "suspend": true},                    the system suspends (false: resumes) the app
//   {"t": 6.0, "press": "Canvas/Quest Panel/Start Button"}
//                                                   a click on the middle of that active UI
//                                                   button (a data error if none is active then)
// ]}
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Backend.h"
#include "engine/Input.h"
#include "engine/Math.h"
#include "engine/Options.h"

namespace engine {

// How a headless run goes.
struct HeadlessDef {
  // Seconds of virtual time per frame.
  double frameTime = 1.0 / 60.0;
  // Quit after this many frames (--frames).
  std::optional<long> maxFrames;
  // Quit after this much virtual time (--seconds).
  std::optional<double> maxSeconds;
  // Desktop, or an emulated phone (1080 x 1920, touch).
  DeviceKind device = DeviceKind::Desktop;
  int width = 1280;  // desktop screen; the phone is 1080 x 1920
  int height = 720;  // desktop screen
  // Put into Application::systemLanguage when attached (CreateBackend: the command line's or
  // the locale's); none leaves it as it is, so a test sets it itself.
  std::optional<SystemLanguage> systemLanguage;
};

// The "null" backend: the engine runs as fast as the CPU goes, on virtual time.
class HeadlessBackend : public Backend {
 public:
  // A backend for one run; attach it with Engine::SetBackend.
  explicit HeadlessBackend(HeadlessDef def = {});

  // [SECTION] Scripted input: events apply at the start of the first frame at or after `t`
  // (virtual seconds since start); without `t`, at the start of the next frame.
  struct Event {
    // When it applies (virtual seconds since start).
    double t = 0;
    // What it does.
    std::function<void(Engine&)> apply;
  };
  // Changes the input at `t` (see above).
  void Schedule(double t, std::function<void(Input&)> apply);
  // Runs `apply` on the engine at the start of the first frame at or after `t`.
  void ScheduleOnEngine(double t, std::function<void(Engine&)> apply);
  // What an input script (--input) may hold.
  static constexpr std::uint64_t kMaxScriptBytes = 16ull << 20;
  void LoadScript(const std::string& file);  // throws DataError naming the file and event

  // [SECTION] Input from code: the engine's synthetic input (Input::Queue...), which this backend
  // applies after the frame's scripted events, as every backend does after its device's events.
  // They need the backend attached (std::logic_error otherwise).
  void PressKey(Key k);  // down next frame, up the frame after
  // A key down or up from the next frame on.
  void SetKey(Key k, bool down);
  void Click(Vec2 point);  // mouse button 0 down next frame, up the frame after
  // A click on the middle of `r`.
  void ClickRect(const Rect& r) { Click(r.Center()); }
  // Moves the pointer on the next frame.
  void MoveTo(Vec2 point);
  // A mouse button down or up from the next frame on.
  void SetMouseButton(int button, bool down);
  // A finger event on the next frame.
  void Touch(int id, Vec2 point, TouchPhase phase);

  // [SECTION] Running (tests drive the engine directly)
  // Runs that many frames now.
  void RunFrames(Engine& engine, long frames);
  void RunSeconds(Engine& engine, double seconds);  // virtual real-time seconds
  // Runs frames until `done` returns true (checked after each frame) or `maxSeconds` of virtual time have passed.
  void RunUntil(Engine& engine, const std::function<bool()>& done, double maxSeconds);
  // Virtual seconds since start.
  double Now() const { return now_; }
  // Frames run so far.
  long Frames() const { return frames_; }

  // [SECTION] Backend
  void Attach(Engine& engine) override;
  double BeginFrame(Engine& engine) override;
  void Render(Engine&) override {}
  void EndFrame(Engine&) override {}
  bool ShouldQuit(const Engine& engine) const override;
  void Detach(Engine& engine) override;
  // Always fixed; asking sets the frame time.
  bool UseFixedFrameTime(double seconds) override;
  double FixedFrameTime() const override { return def_.frameTime; }

 private:
  Input& Target();  // the attached engine's input
  HeadlessDef def_;
  Engine* engine_ = nullptr;
  double now_ = 0;
  long frames_ = 0;
  // Scheduled events, in the order they were scheduled. Those from nextEvent_ on are still to
  // come; they are sorted by t (stable) before a frame takes any, once for however many were
  // added out of order, so a script of n events costs n log n, not n^2.
  std::vector<Event> events_;
  std::size_t nextEvent_ = 0;
  bool eventsSorted_ = true;
};

}  // namespace engine
