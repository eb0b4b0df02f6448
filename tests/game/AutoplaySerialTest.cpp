// The built-in player's search without copies of the game (--autoplay=serial, and the browser's
// search): candidates are played in the game itself, and a lost one is followed by the level again,
// from the lose screen's restart button, and the next candidate. Where the plans file is read from.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "GameFixture.h"
#include "autoplay/AutoPlayer.h"
#include "autoplay/Plan.h"

namespace {

namespace fs = std::filesystem;

struct SerialCase {
  int level;
  bool seeded;  // with a seed that stands still, and loses; else the search's own first one loses
};

void PrintTo(const SerialCase& c, std::ostream* os) {
  *os << gametest::LevelScene(c.level) << (c.seeded ? ", seeded" : "");
}

class AutoplaySerial : public gametest::GameTest, public ::testing::WithParamInterface<SerialCase> {
 protected:
  int LinesStartingWith(const std::string& text) const {
    int n = 0;
    for (const std::string& line : log.Texts()) n += line.rfind(text, 0) == 0;
    return n;
  }
};

TEST_P(AutoplaySerial, ALostCandidateIsFollowedByTheLevelAgainAndTheNextCandidate) {
  const std::string scene = gametest::LevelScene(GetParam().level);
  Open(scene);
  game::AutoplaySetup setup;
  setup.mode = game::AutoPlayer::Mode::Serial;
  if (GetParam().seeded) {
    game::Plan still;
    still.scene = scene;
    setup.plansFile = (dataDir / "plans.json").string();
    game::WritePlans(setup.plansFile, {still});
  }
  game::AddAutoPlayer(*engine, setup);
  auto& player = Get<game::AutoPlayer>("AutoPlayer");
  player.levels = GetParam().level;  // this level is the last
  ASSERT_TRUE(Until([&] { return engine->QuitRequested(); }, 300)) << "the player did not finish";

  // The level's own lines: lost once, then won in the same run.
  EXPECT_EQ(LinesStartingWith(scene + " lost after "), 1);
  EXPECT_EQ(LinesStartingWith(scene + " won after "), 1);
  EXPECT_EQ(LinesStartingWith("autoplay: " + scene + " search: a winning plan after 2 plans in "), 1);
  EXPECT_EQ(LinesStartingWith("autoplay: " + scene + " won after "), 1);
  EXPECT_FALSE(log.Contains("the restart button did not load")) << "the lose screen's restart brought the level back";
  ASSERT_EQ(player.Results().size(), 1u);
  EXPECT_EQ(player.Results()[0].outcome, "won");
  EXPECT_EQ(engine->ExitCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(Levels, AutoplaySerial,
                         ::testing::Values(SerialCase{3, false},  // walking straight in meets the wall
                                           SerialCase{1, true}),  // after the seed, walking straight in wins
                         [](const auto& info) {
                           return gametest::LevelScene(info.param.level) +
                                  std::string(info.param.seeded ? "Seeded" : "");
                         });

TEST(AutoplayPlansFile, ARelativeFileNotFoundFromHereIsLookedForAmongTheStreamingAssets) {
  const fs::path root = fs::temp_directory_path() / ("sb-plans-lookup-" + std::to_string(::getpid()));
  fs::remove_all(root);
  const fs::path here = root / "here", streaming = root / "assets" / "StreamingAssets";
  fs::create_directories(here / "local");
  fs::create_directories(streaming / "autoplay");
  fs::create_directories(streaming / "local");
  std::ofstream(here / "local" / "plans.json") << "{}";
  std::ofstream(streaming / "autoplay" / "plans.json") << "{}";
  std::ofstream(streaming / "local" / "plans.json") << "{}";
  const fs::path before = fs::current_path();
  fs::current_path(here);

  struct Case {
    std::string file, expected;
  } cases[] = {
      {"autoplay/plans.json", (streaming / "autoplay" / "plans.json").string()},  // shipped with the assets
      {"local/plans.json", "local/plans.json"},  // found from here first, though shipped too
      {"missing.json", "missing.json"},          // nowhere: as given, for the reader's error
      {(root / "autoplay" / "plans.json").string(), (root / "autoplay" / "plans.json").string()},  // absolute
  };
  for (const Case& c : cases) EXPECT_EQ(game::PlansFileToRead(c.file, streaming.string()), c.expected) << c.file;

  fs::current_path(before);
  fs::remove_all(root);
}

}  // namespace
