// The straybullet binary's built-in player: every level from the menu, one line each, a summary.
// The search mode finds a plan per level and wins with it; a plan replayed plays the same game, and
// so does the serial search (the browser's) seeded with the plans: each level falls to its first
// candidate; a level built around an ability is lost by its plan without that ability's input;
// walking straight into the line only wins the first levels, and doing nothing wins none.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "BinaryRun.h"
#include "GameFixture.h"

namespace {

using gametest::BinaryRun;
using gametest::Levels;
using gametest::RunBinary;

struct LevelLine {
  std::string outcome;  // "won", "lost", "stuck"
  double seconds = -1;  // game time
};

// The built-in player's line for each level, in level order; checks the game's own line too.
std::vector<LevelLine> LevelLines(const BinaryRun& run) {
  std::vector<LevelLine> out;
  for (const auto& level : Levels()) {
    const std::string prefix = "autoplay: " + level.scene + " ";
    LevelLine line;
    for (const std::string& l : run.LinesStartingWith(prefix)) {
      char outcome[16] = {};
      if (std::sscanf(l.c_str() + prefix.size(), "%15s after %lf s of game time", outcome, &line.seconds) == 2)
        line.outcome = outcome;
    }
    out.push_back(line);
  }
  return out;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class AutoplayBinary : public ::testing::Test {
 protected:
  void TearDown() override { std::filesystem::remove(PlansFile()); }
  static std::filesystem::path PlansFile() {
    return std::filesystem::temp_directory_path() / ("sb-plans-" + std::to_string(::getpid()) + ".json");
  }
};

// One test for what rests on a search, the slow part: the plans it found are replayed.
TEST_F(AutoplayBinary, SearchWinsEveryLevelAndItsPlansReplayTheSameGame) {
  // Several trials in flight (their copies finish in any order) choose what one at a time does.
  const BinaryRun search = RunBinary("--autoplay --jobs 6 --plans=" + PlansFile().string());
  EXPECT_EQ(search.exitCode, 0) << ::testing::PrintToString(search.LinesStartingWith("autoplay: "));
  const auto searched = LevelLines(search);
  for (std::size_t i = 0; i < Levels().size(); ++i) {
    const std::string& scene = Levels()[i].scene;
    EXPECT_EQ(searched[i].outcome, "won") << scene;
    // A progress line per level (plans tried, time spent), and the game's own line agrees.
    EXPECT_EQ(search.LinesStartingWith("autoplay: " + scene + " search: a winning plan after ").size(), 1u) << scene;
    EXPECT_EQ(search.LinesStartingWith(scene + " won after ").size(), 1u) << scene;
  }
  EXPECT_EQ(search.LinesStartingWith("autoplay: won ").back(),
            "autoplay: won " + std::to_string(Levels().size()) + " of " + std::to_string(Levels().size()) + " levels");
  ASSERT_TRUE(std::filesystem::exists(PlansFile()));
  const std::string plans = ReadFile(PlansFile());
  const BinaryRun oneAtATime = RunBinary("--autoplay --jobs=1 --plans=" + PlansFile().string() + ".one");
  EXPECT_EQ(oneAtATime.exitCode, 0);
  EXPECT_EQ(ReadFile(PlansFile().string() + ".one"), plans);
  std::filesystem::remove(PlansFile().string() + ".one");
  for (const auto& level : Levels()) {
    // The same count of plans tried, the winner's place in the generator's order.
    auto tried = [&](const BinaryRun& r) {
      const auto lines = r.LinesStartingWith("autoplay: " + level.scene + " search: ");
      return lines.empty() ? std::string() : lines.front().substr(0, lines.front().rfind(" in "));
    };
    EXPECT_EQ(tried(oneAtATime), tried(search)) << level.scene;
  }

  // The same plans played again: the same outcome at the same game time, level by level.
  const BinaryRun replay = RunBinary("--autoplay=replay --plans=" + PlansFile().string());
  EXPECT_EQ(replay.exitCode, 0);
  const auto replayed = LevelLines(replay);
  for (std::size_t i = 0; i < Levels().size(); ++i) {
    EXPECT_EQ(replayed[i].outcome, searched[i].outcome) << Levels()[i].scene;
    EXPECT_EQ(replayed[i].seconds, searched[i].seconds) << Levels()[i].scene;
  }

  // The search without copies of the game, as the browser runs it, seeded with the same plans: the
  // level's plan is its first candidate and wins, at the same game time.
  const BinaryRun serial = RunBinary("--autoplay=serial --plans=" + PlansFile().string());
  EXPECT_EQ(serial.exitCode, 0);
  const auto serialLines = LevelLines(serial);
  for (std::size_t i = 0; i < Levels().size(); ++i) {
    const std::string& scene = Levels()[i].scene;
    EXPECT_EQ(serialLines[i].outcome, "won") << scene;
    EXPECT_EQ(serialLines[i].seconds, searched[i].seconds) << scene;
    EXPECT_EQ(serial.LinesStartingWith("autoplay: " + scene + " search: a winning plan after 1 plans in ").size(), 1u)
        << scene;
  }

  // A level built around an ability is lost by its plan without that ability's input.
  for (const char* ability : {"jump", "dive", "slowmo"}) {
    SCOPED_TRACE(ability);
    const BinaryRun r =
        RunBinary("--autoplay=replay --without=" + std::string(ability) + " --plans=" + PlansFile().string());
    const auto lines = LevelLines(r);
    int held = 0;
    for (std::size_t i = 0; i < Levels().size(); ++i) {
      const auto& needs = Levels()[i].needs;
      if (std::find(needs.begin(), needs.end(), ability) == needs.end()) continue;
      EXPECT_EQ(lines[i].outcome, "lost") << Levels()[i].scene << " was won without " << ability;
      ++held;
    }
    EXPECT_GT(held, 0) << "no level is built around " << ability;
  }
}

TEST_F(AutoplayBinary, WalkingStraightIntoTheLineWinsOnlyTheFirstTwoLevels) {
  BinaryRun r = RunBinary("--autoplay=straight");
  EXPECT_NE(r.exitCode, 0);
  const auto lines = LevelLines(r);
  for (std::size_t i = 0; i < Levels().size(); ++i) {
    const std::string& scene = Levels()[i].scene;
    EXPECT_EQ(lines[i].outcome, i < 2 ? "won" : "lost") << scene;
    // The level's line and the player's give one figure of game time.
    const auto own = r.LinesStartingWith(scene + " " + lines[i].outcome + " after ");
    const auto player = r.LinesStartingWith("autoplay: " + scene + " " + lines[i].outcome + " after ");
    ASSERT_EQ(own.size(), 1u) << scene;
    ASSERT_EQ(player.size(), 1u) << scene;
    const std::string figure = own[0].substr(own[0].find(" after "));
    EXPECT_EQ(player[0].substr(player[0].find(" after ")) + ".", figure) << scene;
  }
}

TEST_F(AutoplayBinary, IdleLosesEveryLevel) {
  BinaryRun r = RunBinary("--autoplay=idle");
  EXPECT_NE(r.exitCode, 0);
  const auto lines = LevelLines(r);
  for (std::size_t i = 0; i < Levels().size(); ++i) {
    EXPECT_EQ(lines[i].outcome, "lost") << Levels()[i].scene;
    EXPECT_EQ(r.LinesStartingWith(Levels()[i].scene + " lost after ").size(), 1u) << Levels()[i].scene;
  }
  EXPECT_EQ(r.LinesStartingWith("autoplay: won ").back(),
            "autoplay: won 0 of " + std::to_string(Levels().size()) + " levels");
}

TEST_F(AutoplayBinary, BadOptionsAreRefused) {
  struct Case {
    const char* arguments;
    const char* message;
  } cases[] = {{"--autoplay=fast", "--autoplay takes no value, 'straight', 'idle' or 'replay'"},
               {"--autoplay=replay", "--autoplay=replay needs --plans=FILE"},
               {"--autoplay=replay --plans=x.json --without=fly", "--without takes jump, dive or slowmo"},
               {"--plans=x.json", "--plans needs --autoplay"},
               {"--autoplay --without=jump", "--without needs --autoplay=replay"},
               {"--autoplay --jobs 0", "--jobs takes a count from 1 to 1024, got '0'"},
               {"--autoplay=replay --plans=x.json --jobs 2", "--jobs needs --autoplay (the search)"},
               {"--jobs 2", "--jobs needs --autoplay"}};
  for (const Case& c : cases) {
    BinaryRun r = RunBinary(c.arguments);
    EXPECT_EQ(r.exitCode, 2) << c.arguments;
    EXPECT_TRUE(r.Printed(c.message)) << c.arguments << ": " << ::testing::PrintToString(r.lines);
  }
}

}  // namespace
