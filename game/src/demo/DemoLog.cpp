/*
 * Logs a run count kept in the key/value store, then runs two endless half-second tickers side by
 * side, one on game time and one on real time. Once game time reaches freezeAt, Update sets the
 * time scale to 0, so the game ticker falls silent while the real one goes on.
 */
#include "demo/DemoLog.h"

#include <string>

#include "engine/Log.h"
#include "engine/Registry.h"

namespace game {
using engine::Log;

void DemoLog::Awake() {
  auto& store = GetEngine().Store();
  std::int64_t runs = store.GetInt("demo-runs", 0) + 1;
  store.SetInt("demo-runs", runs);
  Log::Info("demo: scene '" + GetEngine().ActiveSceneName() + "' loaded, run " + std::to_string(runs) +
            " on this data folder");
}

void DemoLog::Start() {
  (void)StartSequence(GameClock());
  (void)StartSequence(RealClock());
}

void DemoLog::Update() {
  auto& e = GetEngine();
  // Game time stays past freezeAt once stopped, so without frozen_ this would log again every
  // frame.
  if (!frozen_ && e.Time().time >= freezeAt) {
    frozen_ = true;
    e.SetTimeScale(0);
    Log::Info("demo: time scale 0 after " + std::to_string(fixedSteps) + " fixed steps; game time stops");
  }
}

engine::Routine DemoLog::GameClock() {
  for (int i = 1;; ++i) {
    co_await engine::WaitGameSeconds{0.5};
    // Four characters of the time are kept: 0.500000 prints as 0.50.
    Log::Info("demo: game-time tick " + std::to_string(i) + " at game " +
              std::to_string(GetEngine().Time().time).substr(0, 4) + " s");
  }
}

engine::Routine DemoLog::RealClock() {
  for (int i = 1;; ++i) {
    co_await engine::WaitRealSeconds{0.5};
    Log::Info("demo: real-time tick " + std::to_string(i) + " at real " +
              std::to_string(GetEngine().Time().unscaledTime).substr(0, 4) + " s (game " +
              std::to_string(GetEngine().Time().time).substr(0, 4) + " s)");
  }
}

void RegisterDemoComponents(engine::ComponentRegistry& r) {
  r.Register<DemoLog>("DemoLog").Field("freezeAt", &DemoLog::freezeAt);
}

}  // namespace game
