// The straybullet binary's built-in player: every level from the menu, one line each, a summary.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct RunResult {
  int exitCode = -1;
  std::vector<std::string> autoplayLines;  // the lines beginning with "autoplay: "
};

RunResult RunBinary(const std::string& arguments) {
  auto data = std::filesystem::temp_directory_path() / ("sb-game-bin-" + std::to_string(::getpid()));
  std::filesystem::remove_all(data);
  std::string command =
      std::string(STRAYBULLET_BINARY) + " --headless " + arguments + " --data-dir '" + data.string() + "' 2>&1";
  RunResult result;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return result;
  std::string output;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
  int status = ::pclose(pipe);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("autoplay: ", 0) == 0) result.autoplayLines.push_back(line);
  std::filesystem::remove_all(data);
  return result;
}

void ExpectEveryLevel(const RunResult& r, const std::string& outcome, const std::string& summary) {
  ASSERT_EQ(r.autoplayLines.size(), 9u) << ::testing::PrintToString(r.autoplayLines);
  for (int level = 1; level <= 8; ++level) {
    std::string prefix = "autoplay: Level" + std::to_string(level) + " " + outcome + " after ";
    EXPECT_EQ(r.autoplayLines[level - 1].rfind(prefix, 0), 0u) << r.autoplayLines[level - 1];
  }
  EXPECT_EQ(r.autoplayLines.back(), summary);
}

TEST(AutoplayBinary, WinsEveryLevel) {
  RunResult r = RunBinary("--autoplay");
  EXPECT_EQ(r.exitCode, 0);
  ExpectEveryLevel(r, "won", "autoplay: won 8 of 8 levels");
}

TEST(AutoplayBinary, IdleLosesEveryLevel) {
  RunResult r = RunBinary("--autoplay=idle");
  EXPECT_NE(r.exitCode, 0);
  ExpectEveryLevel(r, "lost", "autoplay: won 0 of 8 levels");
}

}  // namespace
