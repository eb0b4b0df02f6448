// A headless engine with the SDK's bus and dispatcher, the application's runtime assets, a
// small localization table and an OverlayMinimal, plus a journal of what the overlay publishes.
#pragma once

#include <engine/Engine.h>
#include <engine/Log.h>
#include <engine/Resources.h>
#include <engine/headless/HeadlessBackend.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Modules/Core/EventAggregator.h"
#include "Modules/Core/EventDispatcher.h"
#include "Modules/Core/MasterEvents.h"
#include "Modules/Core/PlatformEvents.h"
#include "Modules/Core/RuntimeAssets.h"
#include "Modules/Core/RuntimeSettings.h"
#include "Modules/Core/ScopeEvents.h"
#include "Modules/Core/SharedEvents.h"
#include "OverlayService/OverlayVariants/OverlayMinimal.h"

namespace tarsa::overlaytest {

// Texts: "<key>" in English, "<key> (ru)" in Russian; the countdown templates carry "[...]".
class TableLocalization final : public IOverlayLocalization {
 public:
  // A key missing from the table comes back as its own text, which is why tests can expect "Close"
  // or "Purchase" without an entry for them. Russian adds its suffix after the lookup, so
  // "PauseStartsIn" becomes "Pause in [...] (ru)".
  std::string Text(const std::string& key, LanguageType language) const override {
    auto it = texts.find(key);
    std::string base = it == texts.end() ? key : it->second;
    return language == LanguageType::Russian ? base + " (ru)" : base;
  }
  // Two distinct font names are enough for a test to switch to Japanese and back and see the
  // change in the styles.
  std::string Font(LanguageType language) const override {
    return language == LanguageType::Japanese ? "NotoSansJP" : "Base";
  }
  std::map<std::string, std::string> texts{{"PauseStartsIn", "Pause in [...]"}, {"AdStartsIn", "Ad in [...] s"}};
};

// Records every record the overlay sends or reacts to, as "Type Source/Kind".
class Journal final : public ISubscriber<OverlayMasterEvent>,
                      public ISubscriber<AdsPlatformEvent>,
                      public ISubscriber<PaymentsPlatformEvent>,
                      public ISubscriber<PauseSharedEvent>,
                      public ISubscriber<OverlayScopeEvent>,
                      public ISubscriber<LoggerSharedEvent> {
 public:
  void OnEvent(const OverlayMasterEvent& e) override { Add("OverlayMaster", e.eventSource, e.eventType); }
  void OnEvent(const AdsPlatformEvent& e) override { Add("AdsPlatform", e.eventSource, e.eventType); }
  void OnEvent(const PaymentsPlatformEvent& e) override { Add("PaymentsPlatform", e.eventSource, e.eventType); }
  void OnEvent(const OverlayScopeEvent& e) override { Add("OverlayScope", e.eventSource, e.eventType); }
  // A pause record is told apart by its value rather than an event type, so it reads like "Pause
  // Countdown=true".
  void OnEvent(const PauseSharedEvent& e) override {
    Push("Pause " + ToString(e.eventSource) + (e.pauseValue ? "=true" : "=false"));
  }
  void OnEvent(const LoggerSharedEvent& e) override {
    Push("Log " + e.sourceName + " " + ToString(e.eventType) + ": " + e.message);
  }

  std::vector<std::string> entries;
  // Runs parallel to entries. A test that clears entries alone leaves this list as it is, and from
  // then on the two no longer match by index.
  std::vector<double> times;  // real time of each entry

 private:
  void Add(const char* type, EventSource s, EventType t) {
    Push(std::string(type) + " " + ToString(s) + "/" + ToString(t));
  }
  void Push(std::string entry) {
    entries.push_back(std::move(entry));
    // A record may arrive when no engine is current; it is then stored with time 0 instead of
    // dereferencing null.
    engine::Engine* e = engine::Engine::CurrentOrNull();
    times.push_back(e ? e->Time().unscaledTime : 0);
  }
};

inline std::shared_ptr<RuntimeAssets> LoadApplicationAssets() {
  // The path is joined by adjacent string literals, so STRAYBULLET_ASSETS_DIR has to be a macro
  // that expands to a literal.
  const std::string file = STRAYBULLET_ASSETS_DIR "/Resources/TarsaSDK/RuntimeAssets.json";
  return RuntimeAssets::FromJson(engine::ReadJsonFile(file), file);
}

class OverlayFixture : public ::testing::Test {
 protected:
  // The references go in the reverse order of Start, users before what they use: the dispatcher
  // was built on a reference to the engine. The backend is not reset here; it is destroyed with
  // the fixture's members, after the engine that was given its raw pointer.
  void TearDown() override {
    overlay.reset();
    bus.reset();
    dispatcher.reset();
    engine.reset();
  }

  // Called by each test rather than from SetUp, because the editor flag, the device and
  // useTestTable have to be chosen first. The engine, bus and overlay pointers are null until it
  // has run.
  void Start(bool editor, engine::HeadlessDef def = {}) {
    engine::EngineConfig config;
    config.assetsPath = STRAYBULLET_ASSETS_DIR;
    config.editor = editor;
    backend = std::make_unique<engine::HeadlessBackend>(def);
    engine = std::make_unique<engine::Engine>(config);
    engine->SetBackend(backend.get());
    bus = std::make_shared<EventAggregator>();
    dispatcher = std::make_shared<EventDispatcher>(*engine);
    assets = LoadApplicationAssets();
    journal = std::make_shared<Journal>();
    // Subscribed before the overlay is created, so records published during its creation are
    // journaled too.
    bus->Subscribe<OverlayMasterEvent>(journal);
    bus->Subscribe<AdsPlatformEvent>(journal);
    bus->Subscribe<PaymentsPlatformEvent>(journal);
    bus->Subscribe<PauseSharedEvent>(journal);
    bus->Subscribe<LoggerSharedEvent>(journal);
    // useTestTable is read here, so changing it after Start has no effect on the overlay.
    overlay = OverlayMinimal::Create(bus, dispatcher, assets, std::make_shared<RuntimeSettings>(),
                                     useTestTable ? texts : nullptr);
    // The journal sees scope events after the overlay has handled them.
    bus->Subscribe<OverlayScopeEvent>(journal);
  }

  // Start does not publish a language, so the modules keep empty texts until a test calls this.
  void Localize(LanguageType language = LanguageType::English) { bus->Publish(LanguageMasterEvent(language)); }
  void Frames(long n) { backend->RunFrames(*engine, n); }
  // Searches the recorded draw calls, so after a change a frame has to run before the new text can
  // be found.
  const engine::GuiDrawCall* Text(const std::string& text) const { return engine->Gui().FindText(text); }
  // Clicks the button with `text` drawn in the last frame and runs the press and release.
  void ClickButton(const std::string& text) {
    // The popup must have been drawn already: tests run a frame between opening it and clicking.
    const engine::GuiDrawCall* button = engine->Gui().FindButton(text);
    // A failed ASSERT returns from this helper alone; the calling test carries on with its next
    // statement.
    ASSERT_NE(button, nullptr) << "no button " << text;
    backend->ClickRect(button->rect);
    Frames(2);
  }

  std::shared_ptr<TableLocalization> texts = std::make_shared<TableLocalization>();
  bool useTestTable = true;                          // false: the runtime assets' localization asset
  std::unique_ptr<engine::HeadlessBackend> backend;  // outlives the engine
  std::unique_ptr<engine::Engine> engine;
  std::shared_ptr<EventAggregator> bus;
  std::shared_ptr<EventDispatcher> dispatcher;
  std::shared_ptr<RuntimeAssets> assets;
  std::shared_ptr<Journal> journal;
  std::shared_ptr<OverlayMinimal> overlay;
};

}  // namespace tarsa::overlaytest
