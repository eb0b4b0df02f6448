// The SDK's start-up from the game's settings records to "constructor success", headless.
#include <benchmark/benchmark.h>

#include <memory>

#include "Factory/Bootstrap.h"
#include "Master/TarsaSDK.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/headless/HeadlessBackend.h"

namespace {

// Engine construction and teardown are outside the timing; the start-up hook is inside. The
// settings records are read from disk on every run (each engine has fresh resources).
void BM_BootstrapInitialize(benchmark::State& state) {
  engine::Log::SetMuted(true);
  for (auto _ : state) {
    state.PauseTiming();
    engine::HeadlessBackend backend;
    auto e = std::make_unique<engine::Engine>(engine::EngineConfig{STRAYBULLET_ASSETS_DIR, "", false, ""});
    e->SetBackend(&backend);
    state.ResumeTiming();
    tarsa::Bootstrap::Initialize();
    state.PauseTiming();
    if (!tarsa::TarsaSDK::IsInitialized()) state.SkipWithError("the SDK did not start");
    e.reset();
    state.ResumeTiming();
  }
  engine::Log::SetMuted(false);
}
BENCHMARK(BM_BootstrapInitialize)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
