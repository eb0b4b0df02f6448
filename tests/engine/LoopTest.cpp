#include <gtest/gtest.h>

#include "EngineFixture.h"

namespace {
using namespace engine;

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
  for (Case c : {Case{1, 50}, Case{0.5, 25}, Case{0.3, 15}, Case{2, 100}, Case{0, 0}}) {
    Start();
    auto& counter = engine->CreateObject("C")->AddComponent<FixedCounter>();
    Frames(1);  // Start runs; fixed steps begin after it
    counter.steps = 0;
    engine->SetTimeScale(c.scale);
    Seconds(1.0);
    EXPECT_NEAR(counter.steps, c.expected, 1) << "scale " << c.scale;
    engine.reset();
    backend.reset();
  }
}

TEST_F(LoopTest, ClocksAndFrameCount) {
  Start();
  engine->SetTimeScale(0.5);
  Frames(60);
  const Time& t = engine->Time();
  EXPECT_EQ(t.frameCount, 60u);
  EXPECT_NEAR(t.unscaledTime, 1.0, 1e-9);
  EXPECT_NEAR(t.time, 0.5, 1e-9);
  EXPECT_NEAR(t.deltaTime, 0.5 / 60, 1e-12);
  EXPECT_NEAR(t.unscaledDeltaTime, 1.0 / 60, 1e-12);
  auto before = engine->Clock().Now();
  engine->SetTimeScale(0);
  Seconds(60);
  EXPECT_NEAR(std::chrono::duration<double>(engine->Clock().Now() - before).count(), 60.0, 1e-3)
      << "the wall clock advances with the virtual clock, not with game time";
}

TEST_F(LoopTest, FocusAndSuspendReachComponents) {
  struct Watcher : Component {
    std::vector<std::string> seen;
    void OnApplicationFocus(bool f) override { seen.push_back(f ? "focus" : "blur"); }
    void OnApplicationPause(bool p) override { seen.push_back(p ? "suspend" : "resume"); }
  };
  Start();
  auto& w = engine->CreateObject("W")->AddComponent<Watcher>();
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
  backend->LoadScript((assets / "input.json").string());
  struct Keys : Component {
    std::vector<double> downs, ups;
    void Update() override {
      if (GetEngine().Input().GetKeyDown(Key::Space)) downs.push_back(GetEngine().Time().unscaledTime);
      if (GetEngine().Input().GetKeyUp(Key::Space)) ups.push_back(GetEngine().Time().unscaledTime);
    }
  };
  auto& k = engine->CreateObject("K")->AddComponent<Keys>();
  Seconds(1.2);
  ASSERT_EQ(k.downs.size(), 1u);
  ASSERT_EQ(k.ups.size(), 1u);
  EXPECT_NEAR(k.downs[0], 0.5 + 1.0 / 60, 1.0 / 60);
  EXPECT_EQ(engine->Input().PointerPosition(), (Vec2{10, 20}));

  enginetest::WriteFile(assets / "bad.json", R"({"events": [{"t": 1, "key": "Hyper"}]})");
  try {
    backend->LoadScript((assets / "bad.json").string());
    FAIL();
  } catch (const DataError& e) {
    EXPECT_NE(std::string(e.what()).find("events[0].key"), std::string::npos) << e.what();
  }
}

TEST_F(LoopTest, PhoneEmulationReportsAndroidMobileAndPortrait) {
  HeadlessDef def;
  def.device = DeviceKind::Phone;
  Start(def);
  EXPECT_EQ(engine->App().platform, RuntimePlatform::Android);
  EXPECT_TRUE(engine->App().isMobile);
  EXPECT_LT(engine->Screen().width, engine->Screen().height);
}

}  // namespace
