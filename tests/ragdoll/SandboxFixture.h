// The sandbox scene on a fresh headless engine, one frame per fixed step.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/physics/Physics.h"
#include "ragdoll/RagdollPackage.h"

namespace ragdolltest {

// Records the tags of the objects its object starts touching.
class HitLog : public engine::Component {
 public:
  // One entry per contact begun, in order and with duplicates kept.
  std::vector<std::string> begins;
  int stays = 0, ends = 0;
  void OnContactBegin(const engine::Contact& c) override { begins.push_back(c.other->Tag()); }
  void OnContactStay(const engine::Contact&) override { ++stays; }
  void OnContactEnd(const engine::Contact&) override { ++ends; }
  // Counts contacts, not distinct objects, since each matching comparison adds 1: begins of
  // Bullet, Player, Bullet gives 2 for Bullet.
  int Count(const std::string& tag) const {
    int n = 0;
    for (auto& t : begins) n += t == tag;
    return n;
  }
};

// Hands back two owners: the engine as the result and the backend through the reference. The
// engine receives only a raw pointer to the backend, so the caller must keep the backend alive as
// long as the engine uses it. Components are registered before any scene is loaded.
inline std::unique_ptr<engine::Engine> StartEngine(std::unique_ptr<engine::HeadlessBackend>& backend,
                                                   engine::DeviceKind device = engine::DeviceKind::Desktop) {
  engine::RegisterPhysicsComponents();
  ragdoll::RegisterRagdollComponents();
  engine::HeadlessDef def;
  def.frameTime = engine::Time::kFixedDelta;
  def.device = device;
  backend = std::make_unique<engine::HeadlessBackend>(def);
  engine::EngineConfig config;
  config.assetsPath = STRAYBULLET_ASSETS_DIR;
  auto e = std::make_unique<engine::Engine>(config);
  e->SetBackend(backend.get());
  return e;
}

class SandboxFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    eng = StartEngine(backend);
    eng->LoadSceneNow("Sandbox");
  }
  // The engine goes first because it was given a raw pointer to the backend. Declaring backend
  // before eng gives the same order when the members are destroyed.
  void TearDown() override { eng.reset(); }

  void Seconds(double s) { backend->RunSeconds(*eng, s); }
  // A missing object is reported by name, but EXPECT does not end the test, so null is still
  // returned.
  engine::GameObject* Obj(const std::string& name) {
    engine::GameObject* o = eng->Find(name);
    EXPECT_NE(o, nullptr) << name;
    return o;
  }
  template <class T>
  T* Comp(const std::string& object) {
    T* c = Obj(object)->GetComponent<T>();
    EXPECT_NE(c, nullptr) << object;
    return c;
  }
  ragdoll::Ragdoll* President() { return Comp<ragdoll::Ragdoll>("President"); }
  float HeadHeight(ragdoll::Ragdoll* r) { return r->LimbBody("Head")->Position().y; }

  std::unique_ptr<engine::HeadlessBackend> backend;
  std::unique_ptr<engine::Engine> eng;
};

}  // namespace ragdolltest
