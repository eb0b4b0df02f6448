// The desktop runs on a real machine: its "now" is the system clock, also across a stall.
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

}  // namespace
