// One frame of the overlay's work with the countdown visible: the late step (sizes from the
// screen, every module recalculated) plus one GUI pass (the draw stack). Compared in the same
// run with the floor: one GUI pass drawing the same box directly from precomputed values.
#include <benchmark/benchmark.h>
#include <engine/Engine.h>
#include <engine/Log.h>
#include <engine/Resources.h>
#include <engine/headless/HeadlessBackend.h>

#include <memory>

#include "Modules/Core/EventAggregator.h"
#include "Modules/Core/EventDispatcher.h"
#include "Modules/Core/RuntimeAssets.h"
#include "Modules/Core/RuntimeSettings.h"
#include "OverlayService/OverlayModules/CountdownInterstitial.h"
#include "OverlayService/OverlayVariants/OverlayMinimal.h"

namespace {

class Texts final : public tarsa::IOverlayLocalization {
 public:
  // The language argument is ignored, so the wording stays the same whichever language is
  // published. Only two keys have templates; an unknown key comes back as its own text, so it is
  // still visible when drawn.
  std::string Text(const std::string& key, tarsa::LanguageType) const override {
    return key == "PauseStartsIn" ? "Pause starts in [...]" : key == "AdStartsIn" ? "Ad starts in [...]" : key;
  }
  std::string Font(tarsa::LanguageType) const override { return ""; }
};

// Builds a complete headless engine with the overlay on it and leaves a countdown running, so a
// benchmark only has to construct one and start timing. Members are declared backend first, which
// makes the backend the last to be destroyed.
struct OverlayScene {
  explicit OverlayScene(bool editor) {
    engine::Log::SetMuted(true);
    engine::EngineConfig config;
    config.assetsPath = STRAYBULLET_ASSETS_DIR;
    config.editor = editor;
    engine::HeadlessDef phone;
    phone.device = engine::DeviceKind::Phone;
    backend = std::make_unique<engine::HeadlessBackend>(phone);
    engine = std::make_unique<engine::Engine>(config);
    // The engine gets a raw pointer while this struct keeps ownership, so the backend has to
    // outlive the engine.
    engine->SetBackend(backend.get());
    bus = std::make_shared<tarsa::EventAggregator>();
    dispatcher = std::make_shared<tarsa::EventDispatcher>(*engine);
    const std::string file = std::string(STRAYBULLET_ASSETS_DIR) + "/Resources/TarsaSDK/RuntimeAssets.json";
    assets = tarsa::RuntimeAssets::FromJson(engine::ReadJsonFile(file), file);
    overlay = tarsa::OverlayMinimal::Create(bus, dispatcher, assets, std::make_shared<tarsa::RuntimeSettings>(),
                                            std::make_shared<Texts>());
    bus->Publish(tarsa::LanguageMasterEvent(tarsa::LanguageType::English));
    // Two whole frames run before the countdown is requested, so they stay out of the measurement.
    backend->RunFrames(*engine, 2);
    // Long enough never to end while measuring.
    bus->Publish(tarsa::AdsMasterEvent::InvokeCountdown(1000000, 1000000));
  }
  // Lets go of the overlay before the bus, dispatcher and engine it was built on. The dispatcher
  // was made from a reference to the engine, so it is released first. The backend is not reset
  // here and goes afterwards with the remaining members.
  ~OverlayScene() {
    overlay.reset();
    bus.reset();
    dispatcher.reset();
    engine.reset();
  }
  std::unique_ptr<engine::HeadlessBackend> backend;
  std::unique_ptr<engine::Engine> engine;
  std::shared_ptr<tarsa::EventAggregator> bus;
  std::shared_ptr<tarsa::EventDispatcher> dispatcher;
  std::shared_ptr<tarsa::RuntimeAssets> assets;
  std::shared_ptr<tarsa::OverlayMinimal> overlay;
};

// The scene is built before the loop, so its cost is not timed. The editor flag reaches only the
// engine's configuration; the timed steps are the same for both variants.
void OverlayFrame(benchmark::State& state, bool editor) {
  OverlayScene scene(editor);
  engine::Gui& gui = scene.engine->Gui();
  for (auto _ : state) {
    scene.overlay->LateStep();
    gui.BeginPass(scene.engine->Input());
    scene.overlay->GuiStep();
    gui.EndPass();
    // Makes the draw list's address count as used, so the compiler cannot discard the pass as dead
    // work.
    benchmark::DoNotOptimize(gui.DrawCalls().data());
  }
  // Looks at what the last pass left: exactly one draw call, with text. Without this check an
  // overlay that drew nothing would report a very good time.
  if (gui.DrawCalls().size() != 1 || gui.DrawCalls()[0].text.empty()) state.SkipWithError("countdown not drawn");
}

void BM_OverlayFrame_Device(benchmark::State& state) { OverlayFrame(state, false); }
void BM_OverlayFrame_Editor(benchmark::State& state) { OverlayFrame(state, true); }

// The floor: the same box, drawn straight from values computed once.
void BM_DirectBoxFloor(benchmark::State& state) {
  OverlayScene scene(false);
  engine::Gui& gui = scene.engine->Gui();
  auto countdown = scene.overlay->Container().Resolve<tarsa::CountdownInterstitial>();
  // The rectangle, text and style are copied out before timing, so the loop neither reads the
  // countdown nor recalculates anything.
  const engine::Rect rect = countdown->notificationRect;
  const std::string text = countdown->notificationText;
  const engine::GuiStyle style = countdown->notificationStyle.Get();
  for (auto _ : state) {
    gui.BeginPass(scene.engine->Input());
    gui.Box(rect, text, style);
    gui.EndPass();
    benchmark::DoNotOptimize(gui.DrawCalls().data());
  }
}

BENCHMARK(BM_OverlayFrame_Device);
BENCHMARK(BM_OverlayFrame_Editor);
BENCHMARK(BM_DirectBoxFloor);

}  // namespace

BENCHMARK_MAIN();
