// A game run the way the binary runs it headless (every component registered, the SDK started by
// its bootstrap, the test ad network in its default mode), on a copy of the game's assets that a
// target may add scenes and records to.
#pragma once

#include <memory>

#include "FuzzSupport.h"
#include "GameRegistration.h"
#include "Master/Startup.h"
#include "adnetwork/TestNetwork.h"
#include "engine/Engine.h"
#include "engine/headless/HeadlessBackend.h"

namespace fuzz {

// The game's asset folder rebuilt under the scratch folder from links to the real entries, with
// scenes/ and Resources/TarsaSDK/ as folders of links, so that a target can add or replace a
// scene or a record without touching the real ones.
inline const fs::path& Assets() {
  static const fs::path root = [] {
    const fs::path real = STRAYBULLET_ASSETS_DIR, copy = ScratchDir() / "assets";
    const fs::path own[] = {"scenes", "Resources", "Resources/TarsaSDK"};
    const auto isOwn = [&](const fs::path& rel) {
      for (const fs::path& o : own)
        if (rel == o) return true;
      return false;
    };
    fs::create_directories(copy);
    for (auto it = fs::recursive_directory_iterator(real); it != fs::recursive_directory_iterator(); ++it) {
      const fs::path rel = fs::relative(it->path(), real);
      const fs::path parent = rel.parent_path();
      if (!parent.empty() && !isOwn(parent)) {
        it.disable_recursion_pending();
        continue;
      }
      if (isOwn(rel))
        fs::create_directories(copy / rel);
      else {
        fs::create_symlink(it->path(), copy / rel);
        it.disable_recursion_pending();
      }
    }
    return copy;
  }();
  return root;
}

// Once per process: what the binary does before its engine starts. The log stays quiet: a run
// logs thousands of lines a second.
inline void SetUpGame() {
  static const bool done = [] {
    engine::Log::SetMuted(true);
    game::RegisterAllComponents();
    return true;
  }();
  (void)done;
}

// One headless game over Assets(), its store in memory. Opening a scene starts the SDK first.
class GameRun {
 public:
  explicit GameRun(engine::HeadlessDef def = {}) {
    SetUpGame();
    engine::EngineConfig config;
    config.assetsPath = Assets().string();
    config.startupHooks.push_back(tarsa::StartupHook);
    backend_ = std::make_unique<engine::HeadlessBackend>(def);
    engine_ = std::make_unique<engine::Engine>(config);
    engine_->SetBackend(backend_.get());
    engine_->GetService<adnetwork::TestNetwork>().Configure(adnetwork::TestNetworkDef{});
  }
  ~GameRun() {
    engine_->SetBackend(nullptr);
    engine_.reset();
  }
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;

  engine::Engine& Engine() { return *engine_; }
  engine::HeadlessBackend& Backend() { return *backend_; }
  void Frames(long n) { backend_->RunFrames(*engine_, n); }

 private:
  std::unique_ptr<engine::HeadlessBackend> backend_;  // outlives the engine
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace fuzz
