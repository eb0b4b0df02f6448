#include "engine/headless/HeadlessBackend.h"

#include <algorithm>
#include <stdexcept>

#include "engine/Engine.h"

namespace engine {

HeadlessBackend::HeadlessBackend(HeadlessDef def) : def_(def) {}

void HeadlessBackend::Attach(Engine& engine) {
  engine_ = &engine;
  Application& app = engine.App();
  if (def_.systemLanguage) app.systemLanguage = *def_.systemLanguage;
  if (def_.device == DeviceKind::Phone) {
    app.platform = RuntimePlatform::Android;
    app.isMobile = true;
    app.deviceModel = "Emulated Android phone";
    engine.Screen().width = 1080;
    engine.Screen().height = 1920;
    engine.Input().SetMouseIsTouch(true);
  } else {
    engine.Screen().width = def_.width;
    engine.Screen().height = def_.height;
  }
}

void HeadlessBackend::Detach(Engine& engine) {
  // Detaching some other engine leaves the current attachment alone.
  if (engine_ == &engine) engine_ = nullptr;
}

bool HeadlessBackend::UseFixedFrameTime(double seconds) {
  // Written as a negation so that NaN is refused along with zero and negatives; the clock must
  // move forward for timed runs to end.
  if (!(seconds > 0)) return false;
  def_.frameTime = seconds;
  return true;
}

void HeadlessBackend::Schedule(double t, std::function<void(Input&)> apply) {
  ScheduleOnEngine(t, [apply = std::move(apply)](Engine& engine) { apply(engine.Input()); });
}

void HeadlessBackend::ScheduleOnEngine(double t, std::function<void(Engine&)> apply) {
  // Comparing with the last event is enough: while the flag is true, that one has the latest time.
  // Equal times keep their scheduling order.
  if (events_.size() > nextEvent_ && t < events_.back().t) eventsSorted_ = false;
  events_.push_back(Event{t, std::move(apply)});
}

Input& HeadlessBackend::Target() {
  if (!engine_)
    throw std::logic_error("HeadlessBackend: input from code needs the backend attached (Engine::SetBackend)");
  return engine_->Input();
}

void HeadlessBackend::SetKey(Key k, bool down) { Target().QueueKey(k, down); }

void HeadlessBackend::PressKey(Key k) { Target().QueueKeyPress(k); }

void HeadlessBackend::MoveTo(Vec2 p) { Target().QueuePointer(p); }

void HeadlessBackend::SetMouseButton(int button, bool down) { Target().QueueMouseButton(button, down); }

void HeadlessBackend::Click(Vec2 p) { Target().QueueClick(p); }

void HeadlessBackend::Touch(int id, Vec2 point, TouchPhase phase) { Target().QueueTouch({id, point, phase}); }

double HeadlessBackend::BeginFrame(Engine& engine) {
  Input& in = engine.Input();
  in.BeginFrame();
  // Script time is the virtual time at which this frame begins.
  // An event may schedule more (into this frame too): the checks are made again for each.
  while (true) {
    if (!eventsSorted_) {
      std::stable_sort(events_.begin() + static_cast<long>(nextEvent_), events_.end(),
                       [](const Event& a, const Event& b) { return a.t < b.t; });
      eventsSorted_ = true;
    }
    // The tolerance absorbs rounding in the summed clock: after 60 steps of 1/60 an event at 1.0
    // is due even if now_ falls a hair short.
    if (nextEvent_ == events_.size() || events_[nextEvent_].t > now_ + 1e-9) break;
    // Moved out and counted as taken before it runs, because apply may schedule more and
    // reallocate the list.
    Event event = std::move(events_[nextEvent_++]);
    event.apply(engine);
  }
  // Drop what was taken once it is half the list or more: moving the rest costs no more than
  // the events taken since the last time, so each event is paid for once.
  if (nextEvent_ > 0 && nextEvent_ * 2 >= events_.size()) {
    // With 10 events, nothing is moved until the fifth is taken; then the other five shift to the
    // front and the index restarts.
    events_.erase(events_.begin(), events_.begin() + static_cast<long>(nextEvent_));
    nextEvent_ = 0;
  }
  in.ApplySynthetic();
  now_ += def_.frameTime;
  ++frames_;
  return def_.frameTime;
}

bool HeadlessBackend::ShouldQuit(const Engine&) const {
  if (def_.maxFrames && frames_ >= *def_.maxFrames) return true;
  // The same tolerance keeps a rounded-down clock from adding a frame at the limit.
  if (def_.maxSeconds && now_ >= *def_.maxSeconds - 1e-9) return true;
  return false;
}

void HeadlessBackend::RunFrames(Engine& engine, long frames) {
  for (long i = 0; i < frames && !engine.QuitRequested(); ++i) engine.RunFrame();
}

void HeadlessBackend::RunSeconds(Engine& engine, double seconds) {
  double end = now_ + seconds - 1e-9;
  while (now_ < end && !engine.QuitRequested()) engine.RunFrame();
}

void HeadlessBackend::RunUntil(Engine& engine, const std::function<bool()>& done, double maxSeconds) {
  // The condition is also tested before the first frame, so nothing runs if it already holds. The
  // caller must check it again to tell success from a timeout.
  double end = now_ + maxSeconds;
  while (!done() && now_ < end && !engine.QuitRequested()) engine.RunFrame();
}

}  // namespace engine
