// Start-up of the real straybullet binary, from exec: to the SDK's constructor success (the line
// it logs), to the end of a one-frame headless run, of `--help`, and of one frame in a window
// under SDL's offscreen driver (Mesa's software GL). Most of a short run is the dynamic loader
// and the window's first frame, which no in-process benchmark sees. The headless frame and the
// window's are measured beside their floors (bench/game/floors): a program that does nothing, and
// one that shows one frame in an SDL window with GL.
//
// STRAYBULLET_STARTUP_BINARIES=name=path,name=path measures other builds of the binary beside this
// one (e.g. base=/elsewhere/game/straybullet); run with --benchmark_repetitions=5
// --benchmark_enable_random_interleaving=true so the builds alternate on a noisy machine.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kSdkStarted = "TarsaSDK: Broadcasting constructor success.";

// One run of `binary`: spawned with `environment` added to ours, its output read from a pipe.
// Returns the seconds from the spawn to the first output line holding `line` (to the exit when
// `line` is empty); the run is always waited for. Throws when it fails or never prints `line`.
double TimeRun(const std::string& binary, const std::vector<std::string>& arguments,
               const std::vector<std::string>& environment, const char* line) {
  std::vector<std::string> envText(environment);
  for (char** e = environ; *e; ++e) envText.emplace_back(*e);
  std::vector<char*> env, argv{const_cast<char*>(binary.c_str())};
  for (std::string& e : envText) env.push_back(e.data());
  env.push_back(nullptr);
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  int out[2];
  if (::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, out[1], 2);
  const auto start = Clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), env.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  if (spawned != 0) {
    ::close(out[0]);
    throw std::runtime_error("cannot run " + binary);
  }
  std::string text;
  std::size_t searched = 0;
  std::optional<Clock::time_point> seen;
  char buffer[8192];
  for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) {
    text.append(buffer, static_cast<std::size_t>(n));
    if (line && *line && !seen && text.find(line, searched > 64 ? searched - 64 : 0) != std::string::npos)
      seen = Clock::now();
    searched = text.size();
  }
  ::close(out[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  const auto end = Clock::now();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error(binary + " failed:\n" + text);
  if (line && *line && !seen) throw std::runtime_error(binary + " never printed " + line);
  return std::chrono::duration<double>((seen ? *seen : end) - start).count();
}

struct Case {
  const char* name;
  std::vector<std::string> arguments;
  std::vector<std::string> environment;
  const char* line;   // timed to this output line; to the exit when empty
  const char* floor;  // the program that does the least a run of this case must (none: no floor)
};

void RunCase(benchmark::State& state, const std::string& binary, const Case& c) {
  const fs::path data = fs::temp_directory_path() / ("sb-startup-bench-" + std::to_string(::getpid()));
  std::vector<std::string> arguments = c.arguments;
  arguments.insert(arguments.end(), {"--data-dir", data.string()});
  try {
    TimeRun(binary, arguments, c.environment, c.line);  // the saved data and the page cache warm
    for (auto _ : state) state.SetIterationTime(TimeRun(binary, arguments, c.environment, c.line));
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
  fs::remove_all(data);
}

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"ExecToSdkSuccess", {"--headless", "--frames", "1"}, {}, kSdkStarted, nullptr},
      {"HeadlessFirstFrame", {"--headless", "--frames", "1"}, {}, "", STRAYBULLET_FLOOR_EMPTY},
      {"Help", {"--help"}, {}, "", nullptr},
      {"OffscreenFrames1",
       {"--frames", "1"},
       {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"},
       "",
       STRAYBULLET_FLOOR_GL},
  };
  return cases;
}

// This build's binary, then those STRAYBULLET_STARTUP_BINARIES names.
std::vector<std::pair<std::string, std::string>> Binaries() {
  std::vector<std::pair<std::string, std::string>> binaries{{"this", STRAYBULLET_BINARY}};
  const char* more = std::getenv("STRAYBULLET_STARTUP_BINARIES");
  std::string list = more ? more : "";
  for (std::size_t at = 0; at < list.size();) {
    std::size_t end = list.find(',', at);
    if (end == std::string::npos) end = list.size();
    const std::string item = list.substr(at, end - at);
    const std::size_t eq = item.find('=');
    if (eq != std::string::npos) binaries.emplace_back(item.substr(0, eq), item.substr(eq + 1));
    at = end + 1;
  }
  return binaries;
}

// Each case for every binary, and for its floor program (named "floor"), so that the ratio of a
// run to its floor comes from one interleaved run.
const bool kRegistered = [] {
  for (const Case& c : Cases()) {
    auto binaries = Binaries();
    if (c.floor) binaries.emplace_back("floor", c.floor);
    for (const auto& [name, binary] : binaries)
      benchmark::RegisterBenchmark((std::string("BM_") + c.name + "/" + name).c_str(),
                                   [binary = binary, &c](benchmark::State& state) { RunCase(state, binary, c); })
          ->UseManualTime()
          ->Unit(benchmark::kMillisecond)
          ->MinTime(0.5);
  }
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
