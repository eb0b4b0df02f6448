// One fixed step of a level-sized world: the sandbox (two alive ragdolls, the walking
// character, the projectile) plus twenty static boxes. Measured three ways in one run:
//   WorldStep      the physics service alone (bodies followed, Bullet stepped, contacts diffed)
//   FixedStep      the whole fixed step: components' FixedUpdate (animators, ragdoll drive,
//                  controller) and then the world
//   FixedStep/Dead the same with both ragdolls limp, the other half of the ragdoll's life
//   WholeFrame     a headless frame holding one fixed step (input, passes, GUI, UI)
// The ratio of WorldStep to FixedStep shows what the components add on top of Bullet.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/Engine.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/physics/Physics.h"
#include "ragdoll/RagdollPackage.h"

namespace {

struct Level {
  std::unique_ptr<engine::HeadlessBackend> backend;
  std::unique_ptr<engine::Engine> engine;

  explicit Level(bool dead) {
    engine::RegisterPhysicsComponents();
    ragdoll::RegisterRagdollComponents();
    engine::HeadlessDef def;
    def.frameTime = engine::Time::kFixedDelta;
    backend = std::make_unique<engine::HeadlessBackend>(def);
    engine::EngineConfig config;
    config.assetsPath = STRAYBULLET_ASSETS_DIR;
    engine = std::make_unique<engine::Engine>(config);
    engine->SetBackend(backend.get());
    engine->LoadSceneNow("Sandbox");
    for (int i = 0; i < 20; ++i) {
      engine::GameObject* box = engine->CreateObject("Crate" + std::to_string(i));
      box->GetTransform().localPosition = {-10.0f + static_cast<float>(i % 5) * 5, 0.5f,
                                           8.0f + static_cast<float>(i / 5) * 3};
      box->AddComponent<engine::BoxCollider>();
    }
    backend->SetKey(engine::Key::W, true);  // the character walks the whole time
    backend->RunFrames(*engine, 10);
    if (dead)
      for (auto* r : engine->FindComponents<ragdoll::Ragdoll>()) r->SetState(ragdoll::Ragdoll::State::Dead);
    backend->RunFrames(*engine, 5);
  }
};

void WorldStep(benchmark::State& state) {
  Level level(false);
  auto& world = level.engine->GetService<engine::PhysicsWorld>();
  for (auto _ : state) world.FixedStep(engine::Time::kFixedDelta);
  state.counters["bodies"] = static_cast<double>(world.BodyCount());
}

// A frame of exactly one fixed step, minus the per-frame passes (measured separately below).
void FixedStep(benchmark::State& state, bool dead) {
  Level level(dead);
  auto& world = level.engine->GetService<engine::PhysicsWorld>();
  std::vector<engine::Component*> all = level.engine->FindComponents<engine::Component>();
  for (auto _ : state) {
    for (engine::Component* c : all) c->FixedUpdate();
    world.FixedStep(engine::Time::kFixedDelta);
  }
  state.counters["bodies"] = static_cast<double>(world.BodyCount());
}

void WholeFrame(benchmark::State& state) {
  Level level(false);
  for (auto _ : state) level.backend->RunFrames(*level.engine, 1);
}

}  // namespace

BENCHMARK(WorldStep)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FixedStep, Alive, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FixedStep, Dead, true)->Unit(benchmark::kMicrosecond);
BENCHMARK(WholeFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
