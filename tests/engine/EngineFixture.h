// A fresh engine on the headless backend over a temporary asset folder that a test fills.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/headless/HeadlessBackend.h"

namespace enginetest {

inline std::filesystem::path MakeTempDir(const std::string& tag) {
  auto base = std::filesystem::temp_directory_path() /
              ("sb-" + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(std::rand()));
  std::filesystem::create_directories(base);
  return base;
}

inline void WriteFile(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

class EngineFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    assets = MakeTempDir("assets");
    std::filesystem::create_directories(assets / "scenes");
  }
  void TearDown() override {
    engine.reset();
    std::filesystem::remove_all(assets);
  }
  // Creates the engine (call after writing files the constructor needs).
  engine::Engine& Start(engine::HeadlessDef def = {}, std::string dataPath = "") {
    engine::EngineConfig config;
    config.assetsPath = assets.string();
    config.dataPath = std::move(dataPath);
    config.quitOnError = quitOnError;
    backend = std::make_unique<engine::HeadlessBackend>(def);
    engine = std::make_unique<engine::Engine>(config);
    engine->SetBackend(backend.get());
    return *engine;
  }
  void Scene(const std::string& name, const std::string& json) {
    WriteFile(assets / "scenes" / (name + ".json"), json);
  }
  void Frames(long n) { backend->RunFrames(*engine, n); }
  void Seconds(double s) { backend->RunSeconds(*engine, s); }

  std::filesystem::path assets;
  // The next Start runs unattended, as the headless binary does (EngineConfig::quitOnError).
  bool quitOnError = false;
  std::unique_ptr<engine::HeadlessBackend> backend;  // declared first: outlives the engine
  std::unique_ptr<engine::Engine> engine;
};

}  // namespace enginetest
