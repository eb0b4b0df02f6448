// A headless engine whose key/value store lives in a temporary data folder, so a test can
// "restart" the application: drop the engine (which flushes the store) and start a new one on
// the same folder.
#pragma once

#include <engine/Engine.h>
#include <engine/headless/HeadlessBackend.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace tarsa::testing {

class PrefsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto base = std::filesystem::temp_directory_path() /
                      ("tarsa-prefs-" + std::to_string(::getpid()) + "-" + std::to_string(std::rand()));
    assets = base / "assets";
    data = base / "data";
    std::filesystem::create_directories(assets / "scenes");
    std::filesystem::create_directories(data);
    root = base;
    Boot();
  }
  void TearDown() override {
    engine.reset();
    std::filesystem::remove_all(root);
  }

  // Starts (or restarts) the engine on the same data folder.
  virtual void Boot(bool editor = false) {
    engine.reset();
    backend = std::make_unique<engine::HeadlessBackend>();
    engine::EngineConfig config;
    config.assetsPath = assets.string();
    config.dataPath = data.string();
    config.editor = editor;
    engine = std::make_unique<engine::Engine>(config);
    engine->SetBackend(backend.get());
  }

  std::string Record(const std::string& key = "json-data") { return engine->Store().GetString(key, "<absent>"); }
  void Frames(long n) { backend->RunFrames(*engine, n); }
  void Seconds(double s) { backend->RunSeconds(*engine, s); }

  std::filesystem::path root, assets, data;
  std::unique_ptr<engine::HeadlessBackend> backend;  // declared first: outlives the engine
  std::unique_ptr<engine::Engine> engine;
};

}  // namespace tarsa::testing
