/*
 * Checks the frame loop: fixed steps, the clocks, focus and suspend calls, and events that the
 * backend applies at given times. The headless backend supplies the frame time, so a test covers
 * seconds or a minute without waiting for them. Tests that need several engines drop the old
 * engine before its backend, since the engine works through a pointer to it. Expected times allow
 * for a frame or a step of rounding where the two do not line up.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"

namespace {
using namespace engine;

// Counts fixed steps. The test sets it back to zero after the first frame, so a step made before
// the measured second does not count.
struct FixedCounter : Component {
  int steps = 0;
  void FixedUpdate() override { ++steps; }
};

class LoopTest : public enginetest::EngineFixture {};

TEST_F(LoopTest, FixedStepsFollowScaledTime) {
  struct Case {
    double scale;
    int expected;  // over one second of real time
  };
  // There are 50 fixed steps to a second of game time, so scale 0.3 gives 0.3 x 50 = 15 in one
  // real second, and scale 0 gives none.
  for (Case c : {Case{1, 50}, Case{0.5, 25}, Case{0.3, 15}, Case{2, 100}, Case{0, 0}}) {
    Start();
    auto& counter = engine->CreateObject("C")->AddComponent<FixedCounter>();
    Frames(1);  // Start runs; fixed steps begin after it
    counter.steps = 0;
    engine->SetTimeScale(c.scale);
    Seconds(1.0);
    // One step either way, because time left over from the frame before the measurement can
    // complete a step early or leave one unfinished.
    EXPECT_NEAR(counter.steps, c.expected, 1) << "scale " << c.scale;
    engine.reset();
    backend.reset();
  }
}

TEST_F(LoopTest, ClocksAndFrameCount) {
  Start();
  engine->SetTimeScale(0.5);
  // Sixty frames of 1/60 s make one real second and, at scale 0.5, half a second of game time; a
  // frame's deltaTime is 0.5 / 60.
  Frames(60);
  const Time& t = engine->Time();
  EXPECT_EQ(t.frameCount, 60u);
  EXPECT_NEAR(t.unscaledTime, 1.0, 1e-9);
  EXPECT_NEAR(t.time, 0.5, 1e-9);
  EXPECT_NEAR(t.deltaTime, 0.5 / 60, 1e-12);
  EXPECT_NEAR(t.unscaledDeltaTime, 1.0 / 60, 1e-12);
  auto before = engine->Clock().Now();
  // At scale 0 game time stands still, so a minute on the clock can only have come from the
  // frames' real time.
  engine->SetTimeScale(0);
  Seconds(60);
  EXPECT_NEAR(std::chrono::duration<double>(engine->Clock().Now() - before).count(), 60.0, 1e-3)
      << "the wall clock advances with the virtual clock, not with game time";
}

TEST_F(LoopTest, NowMovesByAllOfAStalledFrameWhateverClockTheBackendRunsOn) {
  using namespace std::chrono;
  // A stall of five seconds: real and game time take at most a second of it at once.
  HeadlessDef stall;
  // Every frame reports five seconds, which splits the two rules: the frame's delta is cut to 1 s,
  // while the clock moves by the full 5 s.
  stall.frameTime = 5;
  Start(stall);
  const auto before = engine->Clock().Now();
  Frames(1);
  EXPECT_DOUBLE_EQ(engine->Time().unscaledDeltaTime, 1.0);
  EXPECT_NEAR(duration<double>(engine->Clock().Now() - before).count(), 5.0, 1e-3) << "the virtual clock";

  // A backend on a real machine: "now" is the system clock, whatever the frames say.
  struct SystemClockBackend : HeadlessBackend {
    using HeadlessBackend::HeadlessBackend;
    // This answer makes the engine's clock follow the system's instead of adding up frame times.
    bool WallClockIsSystemClock() const override { return true; }
  };
  engine.reset();
  // Declared before the engine that uses it, so it is destroyed after it.
  SystemClockBackend device(stall);
  Engine e(EngineConfig{assets.string(), "", false, ""});
  e.SetBackend(&device);
  EXPECT_TRUE(e.Clock().FollowsSystemClock());
  device.RunFrames(e, 3);
  auto offSystem = [&] { return duration<double>(e.Clock().Now() - system_clock::now()).count(); };
  EXPECT_NEAR(offSystem(), 0.0, 0.5) << "fifteen seconds of frames do not move it";
  // The clock keeps the two hours as a distance from the system clock: 7200 s before and after the
  // frames. Had it added their 3 x 5 s as well, the difference would be 7215.
  e.Clock().Set(system_clock::now() + hours(2));
  device.RunFrames(e, 3);
  EXPECT_NEAR(offSystem(), 7200.0, 0.5) << "a set clock goes on with the system clock from there";
}

TEST_F(LoopTest, FocusAndSuspendReachComponents) {
  struct Watcher : Component {
    std::vector<std::string> seen;
    void OnApplicationFocus(bool f) override { seen.push_back(f ? "focus" : "blur"); }
    void OnApplicationPause(bool p) override { seen.push_back(p ? "suspend" : "resume"); }
  };
  Start();
  auto& w = engine->CreateObject("W")->AddComponent<Watcher>();
  // No frame is run in this test: the calls reach the component directly from SetFocus and
  // SetSuspended, even before its Start.
  engine->SetFocus(false);
  engine->SetFocus(false);  // no change, no call
  engine->SetSuspended(true);
  engine->SetSuspended(false);
  engine->SetFocus(true);
  EXPECT_EQ(w.seen, (std::vector<std::string>{"blur", "suspend", "resume", "focus"}));
}

TEST_F(LoopTest, ScriptedInputArrivesOnTime) {
  enginetest::WriteFile(assets / "input.json", R"({"events": [
    {"t": 0.5, "key": "Space", "down": true}, {"t": 0.6, "key": "Space", "down": false},
    {"t": 1.0, "pointer": [10, 20]}]})");
  Start();
  // Start makes a new backend, so a script has to be loaded after it.
  backend->LoadScript((assets / "input.json").string());
  struct Keys : Component {
    std::vector<double> downs, ups;
    void Update() override {
      if (GetEngine().Input().GetKeyDown(Key::Space)) downs.push_back(GetEngine().Time().unscaledTime);
      if (GetEngine().Input().GetKeyUp(Key::Space)) ups.push_back(GetEngine().Time().unscaledTime);
    }
  };
  auto& k = engine->CreateObject("K")->AddComponent<Keys>();
  // Long enough to pass the last event, at 1.0 s.
  Seconds(1.2);
  // One entry each, although the key is held for several frames: down and up are reported in a
  // single frame.
  ASSERT_EQ(k.downs.size(), 1u);
  ASSERT_EQ(k.ups.size(), 1u);
  // An event is applied in a frame at or after its time, so anything from 0.5 to 0.5 + 2/60 s is
  // accepted.
  EXPECT_NEAR(k.downs[0], 0.5 + 1.0 / 60, 1.0 / 60);
  EXPECT_EQ(engine->Input().PointerPosition(), (Vec2{10, 20}));

  // An unknown key name must be refused on loading, with the event's index and field in the
  // message, not when its time comes.
  enginetest::WriteFile(assets / "bad.json", R"({"events": [{"t": 1, "key": "Hyper"}]})");
  try {
    backend->LoadScript((assets / "bad.json").string());
    FAIL();
  } catch (const DataError& e) {
    EXPECT_NE(std::string(e.what()).find("events[0].key"), std::string::npos) << e.what();
  }
}

// However they were scheduled: in time order, and in scheduling order at the same time. An event
// may schedule more; one due already applies in the same frame, one in the past in the next.
TEST_F(LoopTest, ScheduledEventsApplyInTimeOrderWhateverOrderTheyCameIn) {
  Start();
  std::vector<std::string> seen;
  // The name is copied into the event, which runs long after this call has returned; the list is
  // shared by reference.
  auto at = [&](double t, const std::string& name) {
    backend->ScheduleOnEngine(t, [&seen, name](Engine&) { seen.push_back(name); });
  };
  at(0.5, "c1");
  at(0.1, "a");
  at(0.5, "c2");
  at(0.3, "b");
  // Same time as "b" but scheduled later, so it runs second. The event it adds for 0.0 is already
  // due and still runs in this frame.
  backend->ScheduleOnEngine(0.3, [&](Engine&) {
    seen.push_back("b2");
    at(0.0, "due");
  });
  at(0.5, "c3");
  // Stops between the events at 0.3 and those at 0.5, so the "c" events must still be waiting.
  Seconds(0.4);
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "b2", "due"}));
  // The time is now about 0.4, so 0.2 has passed: the event is neither dropped nor run on the
  // spot, but taken up by the next frame.
  at(0.2, "past");
  Frames(1);
  EXPECT_EQ(seen.back(), "past");
  Seconds(0.2);
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "b2", "due", "past", "c1", "c2", "c3"}));
}

TEST_F(LoopTest, ABadInputScriptIsOneDataErrorNamingFileAndEvent) {
  std::string deep = R"({"events": [)";
  // 30000 levels are far beyond the 256 allowed: the loader has to stop at its limit with an error
  // instead of following the nesting down.
  for (int i = 0; i < 30000; ++i) deep += "[";
  for (int i = 0; i < 30000; ++i) deep += "]";
  deep += "]}";
  const std::pair<std::string, std::string> cases[] = {
      {R"({"events": [{"t": 1e400, "key": "Space"}]})", "bad.json:1:19: field 'events[0].t': number out of range"},
      {R"({"events": [{"t": 1, "pointer": [1e300, 0]}]})", "bad.json: field 'events[0].pointer': expected [x, y]"},
      {R"({"events": [{"t": 1, "mouse": 4294967296}]})", "bad.json: field 'events[0].mouse': number out of range"},
      {deep, "bad.json: field 'events': lists and objects nested deeper than 256 levels"},
  };
  // One backend takes all the cases, so a refused script must leave it able to load the next.
  Start();
  for (const auto& [script, expected] : cases) {
    enginetest::WriteFile(assets / "bad.json", script);
    try {
      backend->LoadScript((assets / "bad.json").string());
      // Cut short because the nested script is over 60000 characters long.
      ADD_FAILURE() << "accepted " << script.substr(0, 80);
    } catch (const DataError& e) {
      EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << e.what();
    }
  }
}

TEST_F(LoopTest, PhoneEmulationReportsAndroidMobileAndPortrait) {
  HeadlessDef def;
  // Only the device is set: the platform, the mobile flag and the upright screen all have to
  // follow from it.
  def.device = DeviceKind::Phone;
  Start(def);
  EXPECT_EQ(engine->App().platform, RuntimePlatform::Android);
  EXPECT_TRUE(engine->App().isMobile);
  EXPECT_LT(engine->Screen().width, engine->Screen().height);
}

}  // namespace
