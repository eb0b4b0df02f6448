// The game headless: one frame of a level in play, and a whole autoplay run with its peak memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>
#include <memory>

#include "GameRegistration.h"
#include "Master/Startup.h"
#include "_Scripts/Quest.h"
#include "autoplay/AutoPlayer.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/headless/HeadlessBackend.h"

namespace {
namespace fs = std::filesystem;

struct Run {
  explicit Run(const std::string& scene)
      : data(fs::temp_directory_path() / ("sb-bench-" + std::to_string(::getpid()))) {
    game::RegisterAllComponents();
    engine::EngineConfig config{STRAYBULLET_ASSETS_DIR, data.string(), false, ""};
    config.startupHooks.push_back(tarsa::StartupHook);
    e = std::make_unique<engine::Engine>(config);
    e->SetBackend(&backend);
    e->LoadSceneNow(scene);
  }
  ~Run() {
    e.reset();
    fs::remove_all(data);
  }
  fs::path data;
  engine::HeadlessBackend backend;
  std::unique_ptr<engine::Engine> e;
};

// A level after its start control: the shooter waiting, both ragdolls driven, the SDK's overlay
// and pause modules, the game's components. (The frame before the shot is the common case.)
void BM_LevelFrameInPlay(benchmark::State& state) {
  engine::Log::SetMuted(true);
  Run run("Level1");
  run.backend.RunFrames(*run.e, 5);
  run.e->Find("Game")->GetComponent<game::Quest>()->QuestStart();
  run.backend.RunFrames(*run.e, 30);
  for (auto _ : state) run.e->RunFrame();
  state.counters["level_seconds_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()) / 60.0, benchmark::Counter::kIsRate);
  engine::Log::SetMuted(false);
}
BENCHMARK(BM_LevelFrameInPlay)->Unit(benchmark::kMicrosecond);

// Every level from the menu, won by the built-in player. Reports the process's peak memory.
void BM_FullAutoplay(benchmark::State& state) {
  engine::Log::SetMuted(true);
  for (auto _ : state) {
    Run run("Startup");
    auto* player = run.e->CreateObject("AutoPlayer");
    player->SetSurvivesSceneChange(true);
    auto& ap = player->AddComponent<game::AutoPlayer>();
    run.backend.RunUntil(
        *run.e, [&] { return run.e->QuitRequested(); }, 600);
    int won = 0;
    for (auto& r : ap.Results()) won += r.outcome == "won";
    if (won != 8) state.SkipWithError("the built-in player did not win every level");
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
  engine::Log::SetMuted(false);
}
BENCHMARK(BM_FullAutoplay)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
