// An important SetBool on a 100-key container: change detection, serialising the whole record
// and storing it in the engine's (in-memory) key/value store. Beside it, the record writer
// alone and the JSON library's own writer on the same content, for the ratio.
#include <benchmark/benchmark.h>
#include <engine/Engine.h>
#include <engine/Log.h>
#include <engine/headless/HeadlessBackend.h>

#include <nlohmann/json.hpp>

#include "Modules/Common/SerializationTools.h"
#include "Modules/Engine/EnginePrefs.h"

namespace {

using tarsa::EnginePrefs;

// 100 keys of the kinds a game keeps: flags, counters, volumes and texts.
void Fill(EnginePrefs& prefs) {
  for (int i = 0; i < 100; ++i) {
    const std::string key = "key-" + std::to_string(i);
    switch (i % 4) {
      case 0:
        prefs.SetBool(key, i % 8 == 0, false);
        break;
      case 1:
        prefs.SetInt(key, i * 1000, false);
        break;
      case 2:
        prefs.SetFloat(key, static_cast<float>(i) / 7.0f, false);
        break;
      default:
        prefs.SetString(key, "value number " + std::to_string(i), false);
        break;
    }
  }
  prefs.Save();
}

struct World {
  World() : engine(engine::EngineConfig{}) { engine.SetBackend(&backend); }
  engine::HeadlessBackend backend;
  engine::Engine engine;
};

void BM_ImportantSetBool100Keys(benchmark::State& state) {
  World world;
  EnginePrefs prefs;
  Fill(prefs);
  bool value = false;
  for (auto _ : state) {
    value = !value;
    benchmark::DoNotOptimize(prefs.SetBool("sound", value, true));
  }
  state.counters["record_bytes"] = static_cast<double>(world.engine.Store().GetString("json-data").size());
}
BENCHMARK(BM_ImportantSetBool100Keys);

void BM_UnchangedSetBool100Keys(benchmark::State& state) {
  World world;
  EnginePrefs prefs;
  Fill(prefs);
  prefs.SetBool("sound", true, true);
  for (auto _ : state) benchmark::DoNotOptimize(prefs.SetBool("sound", true, true));
}
BENCHMARK(BM_UnchangedSetBool100Keys);

void BM_RecordWriterOnly100Keys(benchmark::State& state) {
  World world;
  EnginePrefs prefs;
  Fill(prefs);
  const std::string record = world.engine.Store().GetString("json-data");
  const tarsa::PrefsDictionary map = tarsa::SerializationTools::DecodeJSON<tarsa::PrefsDictionary>(record);
  for (auto _ : state) benchmark::DoNotOptimize(tarsa::SerializationTools::EncodeJSON(map));
}
BENCHMARK(BM_RecordWriterOnly100Keys);

void BM_JsonLibraryDump100Keys(benchmark::State& state) {
  World world;
  EnginePrefs prefs;
  Fill(prefs);
  const auto json = nlohmann::ordered_json::parse(world.engine.Store().GetString("json-data"));
  for (auto _ : state) benchmark::DoNotOptimize(json.dump());
}
BENCHMARK(BM_JsonLibraryDump100Keys);

}  // namespace

int main(int argc, char** argv) {
  engine::Log::SetMuted(true);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
