// A fresh game per test: the real assets, a temporary data folder, the SDK started by the
// engine's start-up hook, a headless backend, and helpers that press the scenes' buttons and
// walk the player into the line of fire.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Interfaces/Platform/PlatformType.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/headless/HeadlessBackend.h"
#include "generated/SceneNames.h"

namespace gametest {

// The names the scene generator gives the scenes and the objects code looks up in them.
namespace names = game::names;
namespace level = game::names::level;
namespace menu = game::names::menu;

// The scene of level `number`, counting from 1 as the game does.
constexpr const char* LevelScene(int number) {
  return number >= 1 && number <= names::kLevelCount ? names::kLevelScenes[number - 1]
                                                     : throw std::out_of_range("no level " + std::to_string(number));
}

// The game's levels as the scene generator lists them (assets/levels.json): numbers 1..N and the
// abilities each level is built around ("jump", "dive", "slowmo").
struct LevelEntry {
  int number;
  std::string scene;
  std::vector<std::string> needs;
};
const std::vector<LevelEntry>& Levels();
std::vector<int> LevelNumbers();
std::vector<std::string> LevelScenes();
// The game seconds a level's shooter waits before the shot, as its scene file sets it.
double TimeToShoot(const std::string& scene);

// The platform the SDK reports in the next engines started by a GameTest (nullopt: the one the
// settings choose). Cleared by every GameTest's tear-down.
void SetPlatformOverride(std::optional<tarsa::PlatformType> platform);

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts the engine (once per test; Reopen for a second run on the same data folder) and
  // loads `scene`, which first builds the SDK.
  engine::Engine& Open(const std::string& scene, engine::DeviceKind device = engine::DeviceKind::Desktop);
  // Drops the running engine (flushing its store) and opens `scene` on the same data folder.
  engine::Engine& Reopen(const std::string& scene, engine::DeviceKind device = engine::DeviceKind::Desktop);

  void Frames(long n) { backend->RunFrames(*engine, n); }
  void Seconds(double s) { backend->RunSeconds(*engine, s); }
  // Runs frame by frame, calling `each` before every frame, until `done` holds; false when
  // `maxSeconds` of real time passed first.
  bool Until(const std::function<bool()>& done, double maxSeconds, const std::function<void()>& each = {});

  engine::GameObject& Object(const std::string& path);
  template <class T>
  T& Get(const std::string& path) {
    T* c = Object(path).GetComponent<T>();
    if (!c) throw std::runtime_error("no such component on " + path);
    return *c;
  }
  bool Shown(const std::string& path) { return Object(path).ActiveInHierarchy(); }

  // Presses and releases the pointer over the UI button at `path` and runs the two frames the
  // press takes.
  void Click(const std::string& path);
  // Presses the level's start control and runs until the level is in play.
  void StartLevel();
  // One frame's worth of steering: the character walks sideways onto the projectile's line.
  void SteerIntoLineOfFire();
  // Plays the running level to a win (steering) or a loss (idle); true once the panel is shown.
  bool PlayToOutcome(bool steer);

  // What Open gives its engine: the real assets, the data folder, the SDK's start-up hook.
  engine::EngineConfig Config() const;
  // A second view of the data folder's store, as the next run would read it.
  std::unique_ptr<engine::KeyValueStore> StoreOnDisk() const;

  std::filesystem::path dataDir;
  bool editorMode = false;  // the next Open runs in development mode (the SDK's simulated popups)
  // The platform a hosting web page names to the next Open's start-up ("": no page).
  std::string hostedPlatform;
  engine::LogCapture log;
  std::unique_ptr<engine::HeadlessBackend> backend;  // declared first: outlives the engine
  std::unique_ptr<engine::Engine> engine;
};

}  // namespace gametest
