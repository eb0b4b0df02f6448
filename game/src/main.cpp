// straybullet: the game in a desktop window, or headless for tests and CI.
#include <cstdio>
#include <exception>
#include <memory>
#include <stdexcept>

#include "Factory/Bootstrap.h"
#include "GameRegistration.h"
#include "Master/TarsaSDK.h"
#include "adnetwork/TestNetwork.h"
#include "autoplay/AutoPlayer.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/headless/HeadlessBackend.h"
#ifdef STRAYBULLET_HAS_DESKTOP
#include "engine/desktop/DesktopBackend.h"
#endif

namespace {

const char* kSummary = "A ragdoll physics game: put your ragdoll in the way of the shot before it hits the President.";

int Fail(const std::string& message) {
  std::fprintf(stderr, "straybullet: %s\n", message.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<engine::OptionSpec> gameOptions = game::AutoplayOptions();
  gameOptions.push_back(adnetwork::TestNetworkOption());
  engine::Options options;
  try {
    options = engine::ParseOptions(argc, argv, gameOptions);
  } catch (const std::invalid_argument& e) {
    return Fail(e.what());
  }
  if (options.help) {
    std::fputs(engine::OptionsHelp("straybullet", kSummary, gameOptions).c_str(), stdout);
    return 0;
  }

  game::RegisterAllComponents();
  engine::EngineConfig config;
  config.assetsPath = options.assetsDir.empty() ? STRAYBULLET_ASSETS_DIR : options.assetsDir;
  config.dataPath = options.dataDir.empty() ? engine::DefaultDataDir("straybullet") : options.dataDir;
  config.editor = options.editor;
  config.startScene = options.scene.empty() ? "Startup" : options.scene;
  // Nobody reads the screen of a headless run: an error the game cannot get past ends it (exit 2).
  config.quitOnError = options.headless;
  std::optional<game::AutoplaySetup> autoplay;
  try {
    autoplay = game::ParseAutoplayOptions(options.extra);
  } catch (const std::invalid_argument& e) {
    return Fail(e.what());
  }
  // The SDK starts by itself before the first scene loads.
  tarsa::Bootstrap::Install();

  try {
    std::unique_ptr<engine::Backend> backend;  // outlives the engine, which detaches from it
    engine::Engine engine(config);
    if (!options.language.empty()) {
      auto lang = engine::LanguageFromName(options.language);
      if (!lang) return Fail("--language: unknown language '" + options.language + "'");
      engine.App().systemLanguage = *lang;
    } else {
      const char* env = std::getenv("LC_ALL");
      if (!env || !*env) env = std::getenv("LC_MESSAGES");
      if (!env || !*env) env = std::getenv("LANG");
      auto lang = engine::LanguageFromLocale(env ? env : "");
      engine.App().systemLanguage = lang == engine::SystemLanguage::Unknown ? engine::SystemLanguage::English : lang;
    }

    if (options.headless) {
      engine::HeadlessDef def;
      def.maxFrames = options.frames;
      def.maxSeconds = options.seconds;
      def.device = options.device;
      auto headless = std::make_unique<engine::HeadlessBackend>(def);
      if (!options.inputFile.empty()) headless->LoadScript(options.inputFile);
      backend = std::move(headless);
    } else {
#ifdef STRAYBULLET_HAS_DESKTOP
      backend = engine::CreateDesktopBackend(options);
      engine.App().openUrlsForReal = true;
#else
      return Fail("this build has no desktop window; run with --headless");
#endif
    }
    engine.SetBackend(backend.get());
    // The local test ad network that stands in for the real service: ADNETWORK_TEST or --ads-test.
    engine.GetService<adnetwork::TestNetwork>().Configure(adnetwork::TestNetworkDef::FromEnvironment(&options));
    if (autoplay) game::AddAutoPlayer(engine, *autoplay);
    // The SDK starts first (a start-up hook). A bad start scene stops start-up here, before
    // anything runs.
    engine.LoadSceneNow(config.startScene);
    if (!tarsa::TarsaSDK::IsInitialized()) {
      // No scene of the game works without the SDK: say so, then end a headless run; a window
      // shows it over the start-up scene, which stays where it is.
      engine.ReportError("the game cannot start without TarsaSDK: " + tarsa::Bootstrap::StartupFailure());
      if (engine.QuitRequested()) return engine.ExitCode();
      if (engine.ActiveSceneName() != "Startup") engine.LoadSceneNow("Startup");
    }
    int code = engine.Run();
    engine.SetBackend(nullptr);
    return code;
  } catch (const engine::DataError& e) {
    return Fail(e.what());
  } catch (const engine::StoreError& e) {
    return Fail(e.what());
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
}
