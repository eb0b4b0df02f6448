// Frame time of the desktop demo scene on whatever GL the machine has (Mesa's llvmpipe on CI),
// at the desktop window size and at the full 1080 x 1920 phone screen, per shadow quality: the
// "off" rows are the baseline the shadow modes are compared with.
//
// Every measured frame is finished (glFinish): under the offscreen driver a swap presents
// nothing and waits for nothing, so without it a frame that never leaves the window's target
// costs only its recording, and the drawing piles up until something reads the target back.
//
//   bench/desktop_bench                        # offscreen EGL, no X server needed
//   SDL_VIDEODRIVER=x11 xvfb-run -s "-screen 0 1920x2000x24" bench/desktop_bench
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "Gl.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/desktop/DesktopBackend.h"

namespace {

using namespace engine;

struct DemoRun {
  std::unique_ptr<DesktopBackend> backend;
  std::unique_ptr<Engine> engine;
  DemoRun(int width, int height, bool phone, bool gles) {
    WindowDef def;
    def.width = width;
    def.height = height;
    def.device = phone ? DeviceKind::Phone : DeviceKind::Desktop;
    def.phoneScale = 1;
    def.pace = false;
    def.vsync = false;
    def.resizable = false;
    def.audio = false;
    def.preferGles = gles;
    backend = std::make_unique<DesktopBackend>(def);
    EngineConfig config;
    config.assetsPath = STRAYBULLET_ASSETS_DIR;
    engine = std::make_unique<Engine>(config);
    engine->SetBackend(backend.get());
    engine->LoadSceneNow("DesktopDemo");
  }
  ~DemoRun() {
    engine.reset();
    backend.reset();
  }
};

// Arguments: phone (0 desktop 1280 x 720, 1 phone 1080 x 1920), shadow quality (0 off, 1 hard,
// 2 soft), moving (1: a caster turns every frame, so the shadow map is redrawn every frame),
// OpenGL ES (0, 1).
void DemoFrame(benchmark::State& state) {
  bool phone = state.range(0) != 0;
  auto shadows = static_cast<ShadowQuality>(state.range(1));
  bool moving = state.range(2) != 0;
  DemoRun run(1280, 720, phone, state.range(3) != 0);
  run.engine->Quality().shadows = shadows;
  Transform& pill = run.engine->Find("Pill")->GetTransform();
  for (int i = 0; i < 10; ++i) run.engine->RunFrame();  // fonts baked, shaders warm
  float angle = 0;
  for (auto _ : state) {
    if (moving) pill.localRotation = AxisAngle({0, 1, 0}, angle += 0.02f);
    run.engine->RunFrame();
    glFinish();
  }
  // Real time: most of the work runs on the GL driver's threads, not this one.
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.SetLabel(std::string(phone ? "1080x1920" : "1280x720") + " shadows " +
                 (shadows == ShadowQuality::Disable    ? "off"
                  : shadows == ShadowQuality::HardOnly ? "hard"
                                                       : "soft") +
                 (moving ? " moving" : " static") + (run.backend->UsesGles() ? " GLES3" : " GL3.3"));
}

BENCHMARK(DemoFrame)
    ->ArgNames({"phone", "shadows", "moving", "gles"})
    ->ArgsProduct({{0, 1}, {0, 1, 2}, {0, 1}, {0}})
    ->Args({0, 2, 1, 1})
    ->Args({1, 2, 1, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  Log::SetMuted(true);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
