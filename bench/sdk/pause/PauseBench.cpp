// Register of a pause source: the set change, the PauseMasterEvent to a listener and the log
// record to the logger. Compared with what the log record alone costs when its sender is named
// per record (demangling the class name) instead of once.
#include <benchmark/benchmark.h>
#include <engine/Engine.h>
#include <engine/Log.h>
#include <engine/Ui.h>

#include <memory>

#include "CoreInterfaces/TypeName.h"
#include "Modules/Core/EventAggregator.h"
#include "Modules/Core/PauseTemplate/DefaultPauseTemplate.h"
#include "Modules/Core/RuntimeSettings.h"
#include "Modules/Engine/EngineLogger.h"

namespace {
using namespace tarsa;

// Stands in for the overlay: reads the live set during the event, as receivers do.
struct OverlayLike final : ISubscriber<PauseMasterEvent> {
  std::size_t seen = 0;
  void OnEvent(const PauseMasterEvent& e) override { seen += e.pauseSources->size(); }
};

struct Setup {
  Setup() {
    engine::Log::SetMuted(true);
    for (int i = 0; i < 20; ++i) engine.CreateObject("o");
    engine.CreateObject("EventSystem")->AddComponent<engine::UiInputDispatcher>();
    bus->Subscribe<PauseMasterEvent>(std::make_shared<OverlayLike>());
    logger = EngineLogger::Create(bus, std::make_shared<RuntimeSettings>());
    pause->Initialize(bus);
  }
  ~Setup() { engine::Log::SetMuted(false); }
  engine::Engine engine{engine::EngineConfig{}};
  std::shared_ptr<EventAggregator> bus = std::make_shared<EventAggregator>();
  std::shared_ptr<EngineLogger> logger;
  std::shared_ptr<DefaultPauseTemplate> pause = std::make_shared<DefaultPauseTemplate>();
};

// The usual request: a source joins or leaves while another one holds the pause, so the engine
// is not touched. One Register per iteration, alternating hold and release.
void BM_RegisterWhilePaused(benchmark::State& state) {
  Setup s;
  s.pause->Register(EventSource::Interstitial, true);
  bool hold = true;
  for (auto _ : state) {
    s.pause->Register(EventSource::Countdown, hold);
    hold = !hold;
  }
}
BENCHMARK(BM_RegisterWhilePaused);

// Every Register crosses the boundary: pause (time scale, listener, finding and disabling the
// UI input dispatchers among 22 objects) and resume alternately.
void BM_RegisterPauseAndResume(benchmark::State& state) {
  Setup s;
  bool hold = true;
  for (auto _ : state) {
    s.pause->Register(EventSource::Interstitial, hold);
    hold = !hold;
  }
}
BENCHMARK(BM_RegisterPauseAndResume);

// [SECTION] The log record alone, by sender object and by the name the template keeps

void BM_LogRecordBySenderObject(benchmark::State& state) {
  const DefaultPauseTemplate sender;
  for (auto _ : state)
    benchmark::DoNotOptimize(
        LoggerSharedEvent::CreateMessage(&sender, "Pause True by Countdown, there are 2 sources."));
}
BENCHMARK(BM_LogRecordBySenderObject);

void BM_LogRecordByKeptName(benchmark::State& state) {
  const DefaultPauseTemplate sender;
  const std::string name = ShortTypeName(typeid(sender));
  for (auto _ : state)
    benchmark::DoNotOptimize(LoggerSharedEvent::CreateMessage(name, "Pause True by Countdown, there are 2 sources."));
}
BENCHMARK(BM_LogRecordByKeptName);

}  // namespace

BENCHMARK_MAIN();
