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

// One frame of the whole loop per object, from 1,000 to 100,000 objects of one component each:
// the cost per object stays near flat when the passes walk the lists without pointer chasing.
void BM_FramePerObject(benchmark::State& state) {
  const auto n = static_cast<int>(state.range(0));
  HeadlessBackend backend;
  Engine engine(EngineConfig{"/nonexistent", "", false, ""});
  engine.SetBackend(&backend);
  for (int i = 0; i < n; ++i) engine.CreateObject("o")->AddComponent<Spinner>();
  engine.RunFrame();
  for (auto _ : state) engine.RunFrame();
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["ns_per_object"] = benchmark::Counter(static_cast<double>(state.iterations()) * n,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FramePerObject)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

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

// Scripted input: n events due at the same moment (a long script replayed, or a test that
// queues a burst), scheduled and then taken by one frame. Events per second stay flat from
// 2,000 to 200,000 events: the cost per event does not grow with the queue.
void BM_ScriptedEventsAtOneTime(benchmark::State& state) {
  const auto n = static_cast<int>(state.range(0));
  HeadlessBackend backend;
  Engine engine(EngineConfig{"/nonexistent", "", false, ""});
  engine.SetBackend(&backend);
  for (auto _ : state) {
    const double now = backend.Now();
    for (int i = 0; i < n; ++i) backend.Schedule(now, [i](Input& in) { in.SetPointer({static_cast<float>(i), 0}); });
    engine.RunFrame();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ScriptedEventsAtOneTime)->Arg(2000)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

// The same, scheduled latest first: the frame sorts them once (n log n) before taking them.
void BM_ScriptedEventsOutOfOrder(benchmark::State& state) {
  const auto n = static_cast<int>(state.range(0));
  HeadlessBackend backend;
  Engine engine(EngineConfig{"/nonexistent", "", false, ""});
  engine.SetBackend(&backend);
  for (auto _ : state) {
    const double now = backend.Now();
    for (int i = 0; i < n; ++i)
      backend.Schedule(now - i * 1e-7, [i](Input& in) { in.SetPointer({static_cast<float>(i), 0}); });
    engine.RunFrame();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ScriptedEventsOutOfOrder)->Arg(2000)->Arg(200000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
