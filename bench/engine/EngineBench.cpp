// The engine's loop and scheduler costs.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "engine/headless/HeadlessBackend.h"

namespace {
using namespace engine;

struct Spinner : Component {
  float angle = 0;
  void Update() override { angle += static_cast<float>(GetEngine().Time().deltaTime); }
};

struct Host : Component {};

// One frame of the whole loop with 1,000 objects of one component each.
void BM_FrameWith1000Objects(benchmark::State& state) {
  HeadlessBackend backend;
  Engine engine(EngineConfig{"/nonexistent", "", false, ""});
  engine.SetBackend(&backend);
  for (int i = 0; i < 1000; ++i) engine.CreateObject("o")->AddComponent<Spinner>();
  engine.RunFrame();
  for (auto _ : state) engine.RunFrame();
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_FrameWith1000Objects)->Unit(benchmark::kMicrosecond);

Routine OneWait() { co_await WaitNextFrame{}; }

// Start 10,000 sequences that each wait one frame, then run the frame that completes them.
void BM_TenThousandOneWaitSequences(benchmark::State& state) {
  HeadlessBackend backend;
  Engine engine(EngineConfig{"/nonexistent", "", false, ""});
  engine.SetBackend(&backend);
  Host& host = engine.CreateObject("h")->AddComponent<Host>();
  for (auto _ : state) {
    for (int i = 0; i < 10000; ++i) (void)host.StartSequence(OneWait());
    engine.RunFrame();
  }
  state.SetItemsProcessed(state.iterations() * 10000);
  state.counters["ns_per_sequence"] = benchmark::Counter(static_cast<double>(state.iterations()) * 10000,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TenThousandOneWaitSequences)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
