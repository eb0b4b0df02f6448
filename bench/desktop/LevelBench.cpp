// Frames per second of a level in play at 1280 x 720 on whatever GL the machine has: the game's
// own components and the SDK running, the start control pressed, the shot fired half a second
// later so its flash, tracer and hit effects fall inside the measured frames.
//
//   bench/desktop_bench --benchmark_filter=LevelInPlay
//   SDL_VIDEODRIVER=x11 xvfb-run -s "-screen 0 1920x1080x24" bench/desktop_bench --benchmark_filter=LevelInPlay
//
// STRAYBULLET_BENCH_ASSETS points it at another asset folder (a copy of the levels as they were,
// to compare renderers on the same scene); STRAYBULLET_BENCH_SHOT=file.png writes the frame
// after the last measured one, to see what was measured. Each frame is finished, as in
// DesktopBench.cpp.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "GameRegistration.h"
#include "Gl.h"
#include "Master/Startup.h"
#include "Renderer.h"
#include "_Scripts/Quest.h"
#include "_Scripts/ShooterControll.h"
#include "engine/Engine.h"
#include "engine/Rendering.h"
#include "engine/desktop/DesktopBackend.h"

namespace {

namespace fs = std::filesystem;
using namespace engine;

double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct LevelRun {
  fs::path data;
  std::unique_ptr<DesktopBackend> backend;  // outlives the engine, which detaches from it
  std::unique_ptr<Engine> engine;

  explicit LevelRun(const std::string& scene)
      : data(fs::temp_directory_path() / ("sb-level-bench-" + std::to_string(::getpid()))) {
    game::RegisterAllComponents();
    WindowDef def;
    def.width = 1280;
    def.height = 720;
    def.pace = false;
    def.vsync = false;
    def.resizable = false;
    def.audio = false;
    backend = std::make_unique<DesktopBackend>(def);
    const char* assets = std::getenv("STRAYBULLET_BENCH_ASSETS");
    EngineConfig config{assets && *assets ? assets : STRAYBULLET_ASSETS_DIR, data.string(), false, scene};
    config.startupHooks.push_back(tarsa::StartupHook);
    engine = std::make_unique<Engine>(config);
    engine->SetBackend(backend.get());
    engine->LoadSceneNow(scene);
  }
  ~LevelRun() {
    engine.reset();
    backend.reset();
    fs::remove_all(data);
  }
};

// Argument: the level's number. A fixed count of frames, so every run covers the same stretch of
// play: half a second of game time before the shot, then the flight, the hit and what follows.
void LevelInPlay(benchmark::State& state) {
  LevelRun run("Level" + std::to_string(state.range(0)));
  for (int i = 0; i < 5; ++i) run.engine->RunFrame();
  if (auto* shooter = run.engine->Find("Game")->GetComponent<game::ShooterControll>()) shooter->timeToShoot = 0.5f;
  run.engine->Find("Game")->GetComponent<game::Quest>()->QuestStart();
  for (int i = 0; i < 10; ++i) run.engine->RunFrame();  // fonts baked, shaders warm
  double cpuBefore = ProcessCpuSeconds();
  int shadowMaps = 0;
  double triangles = 0, skyRows = 0, tapRects = 0, tapPixels = 0;
  for (auto _ : state) {
    run.engine->RunFrame();
    glFinish();
    const desktop::FrameStats& drawn = run.backend->RenderStats();
    shadowMaps += drawn.shadowMapDrawn ? 1 : 0;
    triangles += drawn.triangles;
    skyRows += drawn.skyRows;
    tapRects += drawn.shadowTapRects;
    tapPixels += static_cast<double>(drawn.shadowTapPixels);
  }
  double cpu = ProcessCpuSeconds() - cpuBefore;
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  // The software renderer draws on threads of its own: the CPU time of all threads per frame
  // says what a frame costs even when other work on the machine slows the frames down.
  state.counters["cpu_ms_per_frame"] = cpu * 1000 / static_cast<double>(state.iterations());
  // How often the shadow map had to be drawn again: the ragdoll and the shot keep moving.
  state.counters["shadow_maps_per_frame"] = shadowMaps / static_cast<double>(state.iterations());
  // Of the meshes in the camera's view: round ones are as fine as their size on screen needs.
  state.counters["triangles"] = triangles / static_cast<double>(state.iterations());
  // Where the sky and the ground's shadow taps were drawn (the rest of the screen skips them).
  const double frames = static_cast<double>(state.iterations());
  state.counters["sky_rows"] = skyRows / frames;
  state.counters["shadow_tap_rects"] = tapRects / frames;
  state.counters["shadow_tap_share"] = tapPixels / frames / (1280.0 * 720.0);
  state.counters["meshes"] = static_cast<double>(run.engine->FindComponents<MeshRenderer>().size());
  state.SetLabel(std::string("1280x720 ") + (run.backend->UsesGles() ? "GLES3" : "GL3.3"));
  if (const char* shot = std::getenv("STRAYBULLET_BENCH_SHOT"); shot && *shot) {
    run.backend->CaptureNextFrame();
    run.engine->RunFrame();
    run.backend->SavePng(shot);
  }
}

// Four of the twelve levels, the first to the last (Level7 and Level12 add a gate and a stage).
BENCHMARK(LevelInPlay)
    ->ArgName("level")
    ->Arg(1)
    ->Arg(3)
    ->Arg(7)
    ->Arg(12)
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
