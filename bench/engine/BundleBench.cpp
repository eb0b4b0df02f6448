// Asset bundles whose archives list a great many empty entries: how long refusing (or reading)
// one takes, and how far it raises the process's peak memory (counter peak_growth_MiB, read from
// the kernel's high-water mark before and after; the archive itself is built before).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/web/AssetBundle.h"

namespace {

void Put(std::string& out, std::uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// `count` stored empty entries named e0, e1 ...; the Zip64 end records carry counts past 65535.
std::vector<std::uint8_t> EmptyEntries(std::uint64_t count) {
  std::string zip, central;
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::string name = "e" + std::to_string(i);
    const std::uint64_t offset = zip.size();
    Put(zip, 0x04034b50, 4), Put(zip, 20, 2), Put(zip, 0, 2), Put(zip, 0, 2), Put(zip, 0, 4);
    Put(zip, 0, 4), Put(zip, 0, 4), Put(zip, 0, 4), Put(zip, name.size(), 2), Put(zip, 0, 2);
    zip += name;
    Put(central, 0x02014b50, 4), Put(central, 45, 2), Put(central, 20, 2), Put(central, 0, 2), Put(central, 0, 2);
    Put(central, 0, 4), Put(central, 0, 4), Put(central, 0, 4), Put(central, 0, 4), Put(central, name.size(), 2);
    Put(central, 0, 2), Put(central, 0, 2), Put(central, 0, 2), Put(central, 0, 2), Put(central, 0, 4);
    Put(central, offset, 4);
    central += name;
  }
  const std::uint64_t centralOffset = zip.size();
  zip += central;
  const std::uint64_t zip64End = zip.size();
  Put(zip, 0x06064b50, 4), Put(zip, 44, 8), Put(zip, 45, 2), Put(zip, 45, 2), Put(zip, 0, 4), Put(zip, 0, 4);
  Put(zip, count, 8), Put(zip, count, 8), Put(zip, central.size(), 8), Put(zip, centralOffset, 8);
  Put(zip, 0x07064b50, 4), Put(zip, 0, 4), Put(zip, zip64End, 8), Put(zip, 1, 4);
  Put(zip, 0x06054b50, 4), Put(zip, 0, 2), Put(zip, 0, 2), Put(zip, 0xFFFF, 2), Put(zip, 0xFFFF, 2);
  Put(zip, 0xFFFFFFFF, 4), Put(zip, 0xFFFFFFFF, 4), Put(zip, 0, 2);
  return {zip.begin(), zip.end()};
}

double PeakMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_BundleOfEmptyEntries(benchmark::State& state) {
  const auto zip = EmptyEntries(static_cast<std::uint64_t>(state.range(0)));
  const double before = PeakMiB();
  bool loaded = false;
  for (auto _ : state) {
    std::string error;
    auto bundle = engine::AssetBundle::FromZip("many", zip, error);
    loaded = bundle != nullptr;
    benchmark::DoNotOptimize(bundle);
  }
  state.counters["zip_MiB"] = static_cast<double>(zip.size()) / (1 << 20);
  state.counters["peak_growth_MiB"] = PeakMiB() - before;
  state.counters["loaded"] = loaded;
}
BENCHMARK(BM_BundleOfEmptyEntries)
    ->Arg(10000)
    ->Arg(1000000)
    ->Arg(3000000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
