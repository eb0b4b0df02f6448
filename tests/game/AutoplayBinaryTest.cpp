// The straybullet binary's built-in player: every level from the menu, one line each, a summary.
#include <gtest/gtest.h>

#include "BinaryRun.h"

namespace {

using gametest::BinaryRun;
using gametest::RunBinary;

// One line of the built-in player's and one of the game's own per level, then the summary.
void ExpectEveryLevel(const BinaryRun& run, const std::string& outcome, const std::string& summary) {
  const std::vector<std::string> lines = run.LinesStartingWith("autoplay: ");
  const std::vector<std::string> gameLines = run.LinesStartingWith("Level");
  ASSERT_EQ(lines.size(), 9u) << ::testing::PrintToString(lines);
  ASSERT_EQ(gameLines.size(), 8u) << ::testing::PrintToString(gameLines);
  for (int level = 1; level <= 8; ++level) {
    std::string prefix = "Level" + std::to_string(level) + " " + outcome + " after ";
    EXPECT_EQ(lines[level - 1].rfind("autoplay: " + prefix, 0), 0u) << lines[level - 1];
    EXPECT_EQ(gameLines[level - 1].rfind(prefix, 0), 0u) << gameLines[level - 1];
  }
  EXPECT_EQ(lines.back(), summary);
}

TEST(AutoplayBinary, WinsEveryLevel) {
  BinaryRun r = RunBinary("--autoplay");
  EXPECT_EQ(r.exitCode, 0);
  ExpectEveryLevel(r, "won", "autoplay: won 8 of 8 levels");
}

TEST(AutoplayBinary, IdleLosesEveryLevel) {
  BinaryRun r = RunBinary("--autoplay=idle");
  EXPECT_NE(r.exitCode, 0);
  ExpectEveryLevel(r, "lost", "autoplay: won 0 of 8 levels");
}

}  // namespace
