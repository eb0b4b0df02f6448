// One fixed step of a level-sized world: the sandbox (two alive ragdolls, the walking
// character, the projectile) plus twenty static boxes. Measured three ways in one run:
//   WorldStep      the physics service alone (bodies followed, Bullet stepped, contacts diffed)
//   FixedStep      the whole fixed step: components' FixedUpdate (animators, ragdoll drive,
//                  controller) and then the world
//   FixedStep/Dead the same with both ragdolls limp, the other half of the ragdoll's life
//   WholeFrame     a headless frame holding one fixed step (input, passes, GUI, UI)
// The ratio of WorldStep to FixedStep shows what the components add on top of Bullet.
// Two more scale the world up:
//   BM_DrivenRagdolls/n  frames of n alive ragdolls standing apart (eleven limbs each, driven)
//   BM_Teardown/n        n objects with a component, a running sequence and a body, created,
//                        stepped once and destroyed; the time per object at 100,000 against
//                        that at 100 says how far from linear creating and destroying are
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Scheduler.h"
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

// n copies of the sandbox's standing ragdoll on a grid two metres apart, all alive: every step
// drives 11 * n limbs to the animated pose.
void BM_DrivenRagdolls(benchmark::State& state) {
  const auto n = static_cast<int>(state.range(0));
  Level level(false);
  engine::GameObject* president = level.engine->Find("President");
  for (int i = 0; i < n; ++i) {
    engine::Vec3 at{-12.0f + static_cast<float>(i % 12) * 2, 0, 14.0f + static_cast<float>(i / 12) * 2};
    level.engine->Instantiate(*president, at, president->GetTransform().localRotation);
  }
  level.backend->RunFrames(*level.engine, 5);
  auto& world = level.engine->GetService<engine::PhysicsWorld>();
  for (auto _ : state) level.backend->RunFrames(*level.engine, 1);
  state.counters["bodies"] = static_cast<double>(world.BodyCount());
}

// Holds a sequence that waits longer than the benchmark runs.
struct Waiter : engine::Component {
  void Awake() override { (void)StartSequence(Wait()); }
  static engine::Routine Wait() { co_await engine::WaitGameSeconds{1e9}; }
};

void BM_Teardown(benchmark::State& state) {
  const auto n = static_cast<int>(state.range(0));
  Level level(false);
  std::vector<engine::GameObject*> made;
  made.reserve(static_cast<std::size_t>(n));
  for (auto _ : state) {
    made.clear();
    for (int i = 0; i < n; ++i) {
      engine::GameObject* o = level.engine->CreateObject("Piece");
      // Far from the sandbox and from each other: no contacts, so Bullet's pair cache stays empty.
      o->GetTransform().localPosition = {static_cast<float>(i % 100) * 3, 50, 100 + static_cast<float>(i / 100) * 3};
      o->AddComponent<engine::BoxCollider>();
      o->AddComponent<engine::RigidBody>().useGravity = false;
      o->AddComponent<Waiter>();
      made.push_back(o);
    }
    level.backend->RunFrames(*level.engine, 1);  // Start, one fixed step building the bodies
    for (engine::GameObject* o : made) level.engine->Destroy(o);
    level.backend->RunFrames(*level.engine, 1);
  }
  state.counters["ns_per_object"] = benchmark::Counter(static_cast<double>(state.iterations()) * n,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(WorldStep)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FixedStep, Alive, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FixedStep, Dead, true)->Unit(benchmark::kMicrosecond);
BENCHMARK(WholeFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrivenRagdolls)->Arg(128)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Teardown)->Arg(100)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
