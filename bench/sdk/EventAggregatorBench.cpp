// Publish on the SDK's bus next to the two obvious alternatives, in one run:
//   - a direct virtual call per receiver (the floor: what a hand-wired module would pay),
//   - boost::signals2 (a general-purpose signal library with connection management).
// Each case delivers one small record to 1 and to 8 receivers. The bus is used through its
// interface, as modules hold it. Compare the per-iteration times of the same receiver count.
#include <benchmark/benchmark.h>

#include <boost/signals2/signal.hpp>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Modules/Core/EventAggregator.h"
#include "Modules/Core/MasterEvents.h"

// Outside an anonymous namespace on purpose: there the compiler sees every class of the
// hierarchy and turns the "virtual" baseline into an inlined add.
namespace sdkbench {

using tarsa::AdsMasterEvent;

// The receivers do the least a real handler does: read the record and keep a result. A real
// module's handler is a call the compiler cannot inline into the publisher, so neither is
// this one, on every path.
class Receiver : public tarsa::ISubscriber<AdsMasterEvent> {
 public:
  [[gnu::noinline]] void OnEvent(const AdsMasterEvent& e) override {
    sum += static_cast<int>(e.eventType) + e.warningSeconds;
  }
  int sum = 0;
};

struct DirectTarget {
  virtual ~DirectTarget() = default;
  virtual void Handle(const AdsMasterEvent& e) = 0;
};
struct DirectReceiver final : DirectTarget {
  [[gnu::noinline]] void Handle(const AdsMasterEvent& e) override {
    sum += static_cast<int>(e.eventType) + e.warningSeconds;
  }
  int sum = 0;
};

}  // namespace sdkbench

namespace {

using sdkbench::DirectReceiver;
using sdkbench::DirectTarget;
using sdkbench::Receiver;
using tarsa::AdsMasterEvent;

void BM_VirtualCall(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  std::vector<std::unique_ptr<DirectTarget>> targets;
  for (std::size_t i = 0; i < n; ++i) targets.push_back(std::make_unique<DirectReceiver>());
  AdsMasterEvent e = AdsMasterEvent::interstitialBegin;
  for (auto _ : state) {
    benchmark::DoNotOptimize(e);
    for (auto& t : targets) t->Handle(e);
    benchmark::ClobberMemory();
  }
}

void BM_EventAggregator(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  std::shared_ptr<tarsa::IEventAggregator> bus = std::make_shared<tarsa::EventAggregator>();
  for (std::size_t i = 0; i < n; ++i) bus->Subscribe<AdsMasterEvent>(std::make_shared<Receiver>());
  AdsMasterEvent e = AdsMasterEvent::interstitialBegin;
  for (auto _ : state) {
    benchmark::DoNotOptimize(e);
    bus->Publish(e);
    benchmark::ClobberMemory();
  }
}

void BM_Signals2(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  boost::signals2::signal<void(const AdsMasterEvent&)> signal;
  std::vector<std::shared_ptr<Receiver>> receivers;
  for (std::size_t i = 0; i < n; ++i) {
    receivers.push_back(std::make_shared<Receiver>());
    signal.connect([r = receivers.back().get()](const AdsMasterEvent& ev) { r->OnEvent(ev); });
  }
  AdsMasterEvent e = AdsMasterEvent::interstitialBegin;
  for (auto _ : state) {
    benchmark::DoNotOptimize(e);
    signal(e);
    benchmark::ClobberMemory();
  }
}

BENCHMARK(BM_VirtualCall)->Arg(1)->Arg(8);
BENCHMARK(BM_EventAggregator)->Arg(1)->Arg(8);
BENCHMARK(BM_Signals2)->Arg(1)->Arg(8);

// Prints each case's ratios after the usual table: bus against the virtual call (the target is
// under 3x) and signals2 against the bus (the target is at least 5x).
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      // With repetitions, the medians speak for the case; without, the single run does.
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
      std::string name = run.run_name.function_name + "/" + run.run_name.args;
      cpu_[name] = run.GetAdjustedCPUTime();
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const char* n : {"1", "8"}) {
      const double direct = cpu_["BM_VirtualCall/" + std::string(n)];
      const double bus = cpu_["BM_EventAggregator/" + std::string(n)];
      const double signals = cpu_["BM_Signals2/" + std::string(n)];
      if (direct <= 0 || bus <= 0 || signals <= 0) continue;
      std::printf("%s subscriber(s): Publish = %.2fx the virtual call; signals2 = %.1fx Publish\n", n, bus / direct,
                  signals / bus);
    }
  }

 private:
  std::map<std::string, double> cpu_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
