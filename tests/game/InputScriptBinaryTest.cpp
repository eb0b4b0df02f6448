// Scripted input through the binary: focus and suspend changes, presses of UI buttons by path.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "BinaryRun.h"
#include "GameFixture.h"

namespace {

using gametest::BinaryRun;
using gametest::LevelScene;
using gametest::RunBinary;
namespace level = game::names::level;

// Each test writes its events to a temporary JSON file, runs the game binary on it and judges the
// run by its exit code and printed lines. Script comes first, because it sets the path that the
// command line names and TearDown removes. One test follows a whole level through two pauses; the
// other two expect exit code 2 for a script that cannot be carried out.
class InputScriptBinary : public ::testing::Test {
 protected:
  std::string Script(const std::string& events) {
    // The process id keeps test processes running at the same time from overwriting each other's
    // script.
    path = std::filesystem::temp_directory_path() / ("sb-input-" + std::to_string(::getpid()) + ".json");
    // The stream is a temporary, so it is closed, and the text written out, at the end of this
    // statement, before the binary is started.
    std::ofstream(path) << R"({"events": [)" << events << "]}";
    return path.string();
  }
  void TearDown() override { std::filesystem::remove(path); }
  std::filesystem::path path;
};

TEST_F(InputScriptBinary, PressesStartTheLevelAndFocusChangesPauseAndResumeIt) {
  // Script time runs on through the pauses, or the events at 3 and 5 that end them would never
  // come due.
  std::string script = Script(R"({"t": 0.5, "press": ")" + std::string(level::kStartButton) + R"("},
                                  {"t": 2, "focus": false}, {"t": 3, "focus": true},
                                  {"t": 4, "suspend": true}, {"t": 5, "suspend": false})");
  BinaryRun r = RunBinary("--scene " + std::string(LevelScene(1)) + " --seconds 16 --input '" + script + "'");
  EXPECT_EQ(r.exitCode, 0);
  for (const char* line :
       {"Pause True by ApplicationFocus, there are 1 sources.", "Pause False by ApplicationFocus, there are 0 sources.",
        "Pause True by ApplicationPause, there are 1 sources.",
        "Pause False by ApplicationPause, there are 0 sources."})
    EXPECT_TRUE(r.Printed(line)) << line;
  // Game time stood still through both pauses: the loss comes the level's wait for the shot,
  // then the 3 s outcome wait (at time scale 1) and the flight.
  const std::string lost = LevelScene(1) + std::string(" lost after ");
  const auto ends = r.LinesStartingWith(lost);
  // Must hold before ends[0] is read below.
  ASSERT_EQ(ends.size(), 1u) << ::testing::PrintToString(r.lines);
  double seconds = 0;
  ASSERT_EQ(std::sscanf(ends[0].c_str() + lost.size(), "%lf s of game time.", &seconds), 1);
  const double shot = gametest::TimeToShoot(LevelScene(1));
  // The two pauses last 2 s in all and the window is 1 s wide, so counting them as game time would
  // push the loss past the upper bound. With a shot at 5 s, the loss must fall between 8 and 9 s.
  EXPECT_GT(seconds, shot + 3);
  EXPECT_LT(seconds, shot + 3 + 1);
}

TEST_F(InputScriptBinary, APressOnAButtonThatIsNotActiveIsADataErrorNamingThePath) {
  const std::string button = level::kWinNextButton;
  std::string script = Script(R"({"t": 1, "press": ")" + button + R"("})");
  BinaryRun r = RunBinary("--scene " + std::string(LevelScene(1)) + " --seconds 3 --input '" + script + "'");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_TRUE(r.Printed("events[0].press: no active UI button at '" + button + "' at t = 1"))
      << ::testing::PrintToString(r.lines);
}

TEST_F(InputScriptBinary, AFocusEventThatIsNotABooleanIsRefusedBeforeTheRun) {
  // This is well-formed JSON, so the refusal has to come from the type of the value, not from
  // parsing.
  std::string script = Script(R"({"t": 1, "focus": "no"})");
  BinaryRun r = RunBinary("--scene " + std::string(LevelScene(1)) + " --seconds 3 --input '" + script + "'");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_TRUE(r.Printed("focus")) << ::testing::PrintToString(r.lines);
}

}  // namespace
