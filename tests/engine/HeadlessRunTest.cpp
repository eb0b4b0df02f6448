// End-to-end runs of the straybullet binary, headless.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "EngineFixture.h"

#ifdef STRAYBULLET_BINARY
namespace {

// How a run ended and what it printed, with standard output and standard error in one string.
struct RunResult {
  int code;
  std::string output;
};

RunResult RunBinary(const std::string& args) {
  // popen reads standard output alone, so 2>&1 brings the error messages into the same pipe. The
  // command goes through a shell, which means quotes in args are shell quotes.
  std::string cmd = STRAYBULLET_BINARY " " + args + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  std::array<char, 4096> buf;
  while (std::size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
  // Closed after the output has been read to its end, so the program is not cut off while still
  // writing.
  int status = pclose(p);
  // A run killed by a signal gets 128 plus its number, as shells report it: signal 11 gives 139,
  // which cannot pass for the 0 or 2 expected below.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), out};
}

TEST(HeadlessRun, DemoShowsScenesLoopSequencesAndStore) {
  auto data = enginetest::MakeTempDir("demo");
  // Both runs share this data folder, new for the test, so the count starts at 1 and the second
  // run finds what the first one stored.
  RunResult first = RunBinary("--headless --seconds 2 --scene Demo --data-dir " + data.string());
  EXPECT_EQ(first.code, 0) << first.output;
  EXPECT_NE(first.output.find("demo: scene 'Demo' loaded, run 1"), std::string::npos) << first.output;
  EXPECT_NE(first.output.find("game-time tick 1"), std::string::npos);
  // One second of game time at 50 fixed steps a second. Real time runs on for the rest of the two
  // seconds.
  EXPECT_NE(first.output.find("time scale 0 after 50 fixed steps"), std::string::npos) << first.output;
  EXPECT_NE(first.output.find("real-time tick 3"), std::string::npos) << "real time goes on at scale 0";
  EXPECT_EQ(first.output.find("game-time tick 3"), std::string::npos) << "game time stopped at 1 s";
  RunResult second = RunBinary("--headless --frames 2 --scene Demo --data-dir " + data.string());
  EXPECT_NE(second.output.find("run 2"), std::string::npos) << "the store kept the count: " << second.output;
  std::filesystem::remove_all(data);
}

TEST(HeadlessRun, BadStartUpStopsWithOneMessageAndExitCode2) {
  auto dir = enginetest::MakeTempDir("bad");
  enginetest::WriteFile(dir / "scenes" / "Broken.json",
                        R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})");
  // A plain file where the run is told to keep its data folder, so the folder cannot be made
  // there.
  enginetest::WriteFile(dir / "blocker", "not a folder");
  struct Case {
    std::string args, expected;
  };
  // Each expected text is a part of the output, not all of it. In the last row the shell turns ''
  // into an empty argument, so the program does receive a value for the option.
  const Case cases[] = {
      {"--headless --frames 1 --assets " + dir.string() + " --scene Broken --data-dir " + (dir / "d").string(),
       "Broken.json: object 'X': unknown component type 'Nope'"},
      {"--headless --frames 1 --scene NoSuchScene --data-dir " + (dir / "d").string(), "no scene named 'NoSuchScene'"},
      {"--headless --frames 1 --scene Demo --data-dir " + (dir / "blocker").string(), "cannot use data folder"},
      {"--frobnicate", "unknown option '--frobnicate'"},
      // A bound no run has, and an empty folder name that would quietly mean the default one.
      {"--headless --scene Demo --frames inf", "--frames needs a whole number of zero or more, got 'inf'"},
      {"--headless --scene Demo --frames 1e300", "--frames needs a whole number of zero or more, got '1e300'"},
      {"--headless --scene Demo --frames 1 --data-dir ''", "--data-dir needs a name, got ''"},
  };
  for (const Case& c : cases) {
    RunResult r = RunBinary(c.args);
    EXPECT_EQ(r.code, 2) << c.args << "\n" << r.output;
    EXPECT_NE(r.output.find(c.expected), std::string::npos) << r.output;
  }
  // Asking for help is no error: it exits with 0, where an unknown option exits with 2.
  RunResult help = RunBinary("--help");
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.output.find("--headless"), std::string::npos);
  std::filesystem::remove_all(dir);
}

}  // namespace
#endif
