// A fresh engine on the headless backend with one frame per fixed step, and helpers to build
// physics objects in code.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/physics/Physics.h"

namespace physicstest {

// Records every contact callback its object receives.
class ContactLog : public engine::Component {
 public:
  struct Entry {
    char kind;  // 'B'egin, 'S'tay, 'E'nd
    std::string other;
    engine::Vec3 normal;
  };
  std::vector<Entry> entries;
  void OnContactBegin(const engine::Contact& c) override { entries.push_back({'B', c.other->Name(), c.normal}); }
  void OnContactStay(const engine::Contact& c) override { entries.push_back({'S', c.other->Name(), c.normal}); }
  void OnContactEnd(const engine::Contact& c) override { entries.push_back({'E', c.other->Name(), c.normal}); }
  int Count(char kind, const std::string& other = "") const {
    int n = 0;
    for (auto& e : entries) n += e.kind == kind && (other.empty() || e.other == other);
    return n;
  }
};

class PhysicsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::RegisterPhysicsComponents();
    engine::HeadlessDef def;
    def.frameTime = engine::Time::kFixedDelta;  // exactly one fixed step per frame
    backend = std::make_unique<engine::HeadlessBackend>(def);
    engine::EngineConfig config;
    config.assetsPath = STRAYBULLET_ASSETS_DIR;
    eng = std::make_unique<engine::Engine>(config);
    eng->SetBackend(backend.get());
  }
  void TearDown() override { eng.reset(); }

  engine::PhysicsWorld& World() { return eng->GetService<engine::PhysicsWorld>(); }
  void Steps(long n) { backend->RunFrames(*eng, n); }

  engine::GameObject* Make(const std::string& name, engine::Vec3 at) {
    engine::GameObject* o = eng->CreateObject(name);
    o->GetTransform().localPosition = at;
    return o;
  }
  engine::GameObject* StaticBox(const std::string& name, engine::Vec3 at, engine::Vec3 size) {
    auto* o = Make(name, at);
    o->AddComponent<engine::BoxCollider>().size = size;
    return o;
  }
  engine::GameObject* Ground() {
    auto* o = Make("Ground", {});
    o->AddComponent<engine::PlaneCollider>();
    return o;
  }
  // A dynamic sphere; `body` receives its rigid body.
  engine::GameObject* Ball(const std::string& name, engine::Vec3 at, float radius, engine::RigidBody** body = nullptr) {
    auto* o = Make(name, at);
    o->AddComponent<engine::SphereCollider>().radius = radius;
    auto& rb = o->AddComponent<engine::RigidBody>();
    if (body) *body = &rb;
    return o;
  }

  std::unique_ptr<engine::HeadlessBackend> backend;  // outlives the engine
  std::unique_ptr<engine::Engine> eng;
};

}  // namespace physicstest
