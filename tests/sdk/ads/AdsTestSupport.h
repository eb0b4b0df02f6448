// What the ads tests share: a headless engine with the SDK's bus and dispatcher, and a recorder
// that writes every log line and ads-related record into one ordered list of short texts.
#pragma once

#include <engine/Engine.h>
#include <engine/headless/HeadlessBackend.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CoreInterfaces/EnumNames.h"
#include "Interfaces/Ads/IAds.h"
#include "Modules/Core/EventAggregator.h"
#include "Modules/Core/EventDispatcher.h"
#include "Modules/Core/MasterEvents.h"
#include "Modules/Core/PlatformEvents.h"
#include "Modules/Core/RuntimeSettings.h"
#include "Modules/Core/SharedEvents.h"

namespace adstest {

// "AdsWrapper: text" for a message, "! AdsWrapper: text" for a warning, "master Interstitial
// Begin", "platform Rewarded Success", "pause Preroll on".
class Recorder final : public tarsa::ISubscriber<tarsa::LoggerSharedEvent>,
                       public tarsa::ISubscriber<tarsa::AdsMasterEvent>,
                       public tarsa::ISubscriber<tarsa::AdsPlatformEvent>,
                       public tarsa::ISubscriber<tarsa::PauseSharedEvent> {
 public:
  static std::shared_ptr<Recorder> On(tarsa::IEventAggregator& bus) {
    auto r = std::make_shared<Recorder>();
    bus.Subscribe<tarsa::LoggerSharedEvent>(r);
    bus.Subscribe<tarsa::AdsMasterEvent>(r);
    bus.Subscribe<tarsa::AdsPlatformEvent>(r);
    bus.Subscribe<tarsa::PauseSharedEvent>(r);
    return r;
  }
  void OnEvent(const tarsa::LoggerSharedEvent& e) override {
    lines.push_back((e.eventType == tarsa::EventType::Warning ? "! " : "") + e.sourceName + ": " + e.message);
  }
  void OnEvent(const tarsa::AdsMasterEvent& e) override {
    std::string line = "master " + tarsa::ToString(e.eventSource) + " " + tarsa::ToString(e.eventType);
    if (e.warningSeconds || e.pauseSeconds)
      line += " " + std::to_string(e.warningSeconds) + "/" + std::to_string(e.pauseSeconds);
    lines.push_back(line);
  }
  void OnEvent(const tarsa::AdsPlatformEvent& e) override {
    if (recordPlatform)
      lines.push_back("platform " + tarsa::ToString(e.eventSource) + " " + tarsa::ToString(e.eventType));
  }
  void OnEvent(const tarsa::PauseSharedEvent& e) override {
    lines.push_back("pause " + tarsa::ToString(e.eventSource) + (e.pauseValue ? " on" : " off"));
  }
  // Everything recorded since the last call.
  std::vector<std::string> Take() { return std::exchange(lines, {}); }
  // Adds a line of the test's own (a callback ran) into the same order.
  void Note(std::string line) { lines.push_back(std::move(line)); }
  tarsa::Action NoteAction(std::string line) {
    return [this, line] { Note(line); };
  }

  std::vector<std::string> lines;
  bool recordPlatform = true;
};

// A headless engine, bus, dispatcher, settings and recorder; the recorder is subscribed first.
class AdsFixture : public ::testing::Test {
 protected:
  void Boot(bool editor = false, engine::RuntimePlatform platform = engine::RuntimePlatform::Android) {
    engine::EngineConfig config;
    config.editor = editor;
    engine = std::make_unique<engine::Engine>(config);
    engine->SetBackend(&backend);
    engine->App().platform = platform;
    engine->Clock().Set(std::chrono::system_clock::time_point{} + std::chrono::hours(24 * 365 * 50));
    dispatcher = std::make_shared<tarsa::EventDispatcher>(*engine);
    recorder = Recorder::On(*bus);
  }
  void Frames(long n) { backend.RunFrames(*engine, n); }
  void Seconds(double s) { backend.RunSeconds(*engine, s); }
  std::chrono::system_clock::time_point Now() { return engine->Clock().Now(); }

  engine::HeadlessBackend backend;  // outlives the engine
  std::unique_ptr<engine::Engine> engine;
  std::shared_ptr<tarsa::EventAggregator> bus = std::make_shared<tarsa::EventAggregator>();
  std::shared_ptr<tarsa::EventDispatcher> dispatcher;
  std::shared_ptr<tarsa::RuntimeSettings> settings = std::make_shared<tarsa::RuntimeSettings>();
  std::shared_ptr<Recorder> recorder;
};

using Lines = std::vector<std::string>;

}  // namespace adstest
