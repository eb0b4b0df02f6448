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

struct HeadlessDef {
  double frameTime = 1.0 / 60.0;
  std::optional<long> maxFrames;
  std::optional<double> maxSeconds;
  DeviceKind device = DeviceKind::Desktop;
  int width = 1280, height = 720;  // desktop screen; the phone is 1080 x 1920
};

class HeadlessBackend : public Backend {
 public:
  explicit HeadlessBackend(HeadlessDef def = {});

  // [SECTION] Scripted input: events apply at the start of the first frame at or after `t`
  // (virtual seconds since start); without `t`, at the start of the next frame.
  struct Event {
    double t = 0;
    std::function<void(Engine&)> apply;
  };
  void Schedule(double t, std::function<void(Input&)> apply);
  void ScheduleOnEngine(double t, std::function<void(Engine&)> apply);
  void LoadScript(const std::string& file);  // throws DataError naming the file and event
  void PressKey(Key k);                      // down next frame, up the frame after
  void SetKey(Key k, bool down);
  void Click(Vec2 point);  // mouse button 0 down next frame, up the frame after
  void ClickRect(const Rect& r) { Click(r.Center()); }
  void MoveTo(Vec2 point);
  void SetMouseButton(int button, bool down);
  void Touch(int id, Vec2 point, TouchPhase phase);

  // [SECTION] Running (tests drive the engine directly)
  void RunFrames(Engine& engine, long frames);
  void RunSeconds(Engine& engine, double seconds);  // virtual real-time seconds
  void RunUntil(Engine& engine, const std::function<bool()>& done, double maxSeconds);
  double Now() const { return now_; }
  long Frames() const { return frames_; }

  // [SECTION] Backend
  void Attach(Engine& engine) override;
  double BeginFrame(Engine& engine) override;
  void Render(Engine&) override {}
  void EndFrame(Engine&) override {}
  bool ShouldQuit(const Engine& engine) const override;

 private:
  static void PressAt(Input& in, Vec2 p);
  static void ReleaseAt(Input& in, Vec2 p);
  HeadlessDef def_;
  double now_ = 0;
  long frames_ = 0;
  // Scheduled events, in the order they were scheduled. Those from nextEvent_ on are still to
  // come; they are sorted by t (stable) before a frame takes any, once for however many were
  // added out of order, so a script of n events costs n log n, not n^2.
  std::vector<Event> events_;
  std::size_t nextEvent_ = 0;
  bool eventsSorted_ = true;
  std::vector<std::function<void(Input&)>> next_;
  std::vector<std::function<void(Input&)>> afterNext_;
};

}  // namespace engine
