// The desktop runs on a real machine: its "now" is the system clock, also across a stall, and its
// frames wait for the frame rate (but a bounded run's last).
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "DesktopFixture.h"

namespace {
using namespace std::chrono;

TEST(DesktopClock, NowIsTheSystemClockAlsoAcrossAStalledFrame) {
  desktoptest::DesktopRun run(desktoptest::TestDef(), "");
  EXPECT_TRUE(run.backend->WallClockIsSystemClock());
  run.Frames(2);
  std::this_thread::sleep_for(milliseconds(2500));  // one frame that takes two and a half seconds
  run.Frames(1);
  EXPECT_DOUBLE_EQ(run.engine->Time().unscaledDeltaTime, 1.0) << "the loop runs at most a second of it";
  EXPECT_NEAR(duration<double>(run.engine->Clock().Now() - system_clock::now()).count(), 0.0, 0.5)
      << "an ads cooldown counts real seconds, stall or not";
}

// A bounded run waits for the frame rate after every frame but its last: the run ends there, and
// a one-frame run (a start-up check) would otherwise spend a whole frame's time asleep.
TEST(DesktopClock, EveryFrameButABoundedRunsLastWaitsForTheFrameRate) {
  engine::WindowDef def = desktoptest::TestDef();
  def.pace = true;
  def.frames = 3;
  desktoptest::DesktopRun run(def, "");
  run.engine->App().targetFrameRate = 1000;  // waits too short to slow the test
  while (!run.backend->ShouldQuit(*run.engine)) run.engine->RunFrame();
  EXPECT_EQ(run.backend->FramesPresented(), 3);
  EXPECT_EQ(run.backend->FramesPaced(), 2);
}

}  // namespace
