// straybullet: the game in a desktop window, or headless for tests and CI; in the browser build
// the same game on the page's canvas, its frames driven by the browser.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>

#include "GameRegistration.h"
#include "Master/Startup.h"
#include "Master/TarsaSDK.h"
#include "adnetwork/TestNetwork.h"
#include "autoplay/AutoPlayer.h"
#include "engine/BackendFactory.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "generated/SceneNames.h"
#include "web/WebPage.h"
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "engine/desktop/DesktopBackend.h"
#endif

namespace {

const char* kSummary = "A ragdoll physics game: put your ragdoll in the way of the shot before it hits the President.";

int Fail(const std::string& message) {
  std::fprintf(stderr, "straybullet: %s\n", message.c_str());
  return 2;
}

// The running game. The backend outlives the engine, which detaches from it.
struct Game {
  std::unique_ptr<engine::Backend> backend;
  std::unique_ptr<engine::Engine> engine;
};

#ifdef __EMSCRIPTEN__
// In the browser main returns to the page once the game has started, and the browser calls
// BrowserFrame once a frame (requestAnimationFrame): the game lives here, not on main's stack.
Game g_browserGame;

// Ends the game the way Engine::Run ends it: no more frames, then the engine's shutdown (objects
// destroyed, the store flushed, the backend detached). The engine itself stays, shut down, so
// that what the page asks of it afterwards still has an answer.
void EndBrowserGame(Game& game) {
  emscripten_cancel_main_loop();
  try {
    game.engine->Shutdown();
  } catch (const std::exception& e) {
    Fail(e.what());
  }
  game.engine->SetBackend(nullptr);
  game.backend.reset();
  engine::Log::Info("straybullet: the game has ended (exit code " + std::to_string(game.engine->ExitCode()) + ")");
}

// A run at a fixed frame time (the built-in player's) does not follow the browser's clock: while
// the game runs, each browser frame plays as many game frames as fit in kFastForwardMs and draws
// the last one. A frozen game (an advertisement, the start gate) goes at the browser's pace, so
// what waits on the page (a Close button) gets the real time it needs.
constexpr double kFastForwardMs = 12;

void BrowserFrame(void* arg) {
  Game& game = *static_cast<Game*>(arg);
  engine::Engine& engine = *game.engine;
  auto ended = [&] { return engine.QuitRequested() || (game.backend && game.backend->ShouldQuit(engine)); };
  if (ended()) return EndBrowserGame(game);
  try {
    auto* desktop = dynamic_cast<engine::DesktopBackend*>(game.backend.get());
    if (desktop && desktop->FixedFrameTime() > 0 && engine.TimeScale() > 0) {
      const double start = emscripten_get_now();
      desktop->SetDrawing(false);
      while (emscripten_get_now() - start < kFastForwardMs && engine.TimeScale() > 0 && !ended()) engine.RunFrame();
      desktop->SetDrawing(true);
      if (ended()) return EndBrowserGame(game);
    }
    engine.RunFrame();
  } catch (const std::exception& e) {
    Fail(e.what());
    engine.Quit(2);
    EndBrowserGame(game);
  }
}
#endif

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

#ifdef SIGXFSZ
  // A file-size limit (ulimit -f) would end the game at the store's next write; ignored, the
  // write fails instead, and the store reports it like a full disk.
  std::signal(SIGXFSZ, SIG_IGN);
#endif
  game::RegisterAllComponents();
  engine::EngineConfig config;
  config.assetsPath = options.assetsDir.empty() ? STRAYBULLET_ASSETS_DIR : options.assetsDir;
  config.dataPath = options.dataDir.empty() ? engine::DefaultDataDir("straybullet") : options.dataDir;
  config.editor = options.editor;
  config.startScene = options.scene.empty() ? game::names::kStartupScene : options.scene;
  // Nobody reads the screen of a headless run: an error the game cannot get past ends it (exit 2).
  config.quitOnError = options.headless;
  std::optional<game::AutoplaySetup> autoplay;
  try {
    autoplay = game::ParseAutoplayOptions(options.extra);
  } catch (const std::invalid_argument& e) {
    return Fail(e.what());
  }
  // The SDK starts by itself before the first scene loads.
  config.startupHooks.push_back(tarsa::StartupHook);

  try {
    Game running;
    running.engine = std::make_unique<engine::Engine>(config);
    engine::Engine& engine = *running.engine;
    std::unique_ptr<engine::Backend>& backend = running.backend;
    // The backend puts the system language (--language, else the locale's) into App() when attached.
    backend = engine::CreateBackend(options);
    if (!options.headless) engine.App().openUrlsForReal = true;
    engine.SetBackend(backend.get());
    game::ConnectWebPage(engine);  // the hosting page's services, in the browser build
    // The local test ad network that stands in for the real service: ADNETWORK_TEST or --ads-test.
    engine.GetService<adnetwork::TestNetwork>().Configure(adnetwork::TestNetworkDef::FromEnvironment(&options));
    if (autoplay) game::AddAutoPlayer(engine, *autoplay);
    // The SDK starts first (a start-up hook). A bad start scene stops start-up here, before
    // anything runs.
    engine.LoadSceneNow(config.startScene);
    if (!tarsa::TarsaSDK::IsInitialized()) {
      // No scene of the game works without the SDK: say so, then end a headless run; a window
      // shows it over the start-up scene, which stays where it is. The SDK has logged why.
      engine.ShowError("the game cannot start without TarsaSDK: " + tarsa::StartupFailure());
      if (engine.QuitRequested()) return engine.ExitCode();
      if (engine.ActiveSceneName() != game::names::kStartupScene) engine.LoadSceneNow(game::names::kStartupScene);
    }
#ifdef __EMSCRIPTEN__
    // The browser paces the frames from here on; nothing in a frame waits. The call does not
    // return (it unwinds to the page, keeping the runtime alive).
    g_browserGame = std::move(running);
    emscripten_set_main_loop_arg(&BrowserFrame, &g_browserGame, 0, true);
    return 0;
#else
    int code = engine.Run();
    engine.SetBackend(nullptr);
    running.engine.reset();  // the store is written and closed, the sounds stopped
    // Nothing is left that the system would not take back at once: destroying the window took
    // Mesa some 20 ms (joining its rasteriser threads, freeing the context) and the exit after
    // it more (static destructors, unloading the window module), for nobody to see.
    // The sanitizer build goes the long way, so its leak check sees the whole teardown.
#ifndef __SANITIZE_ADDRESS__
    std::fflush(nullptr);
    std::_Exit(code);
#endif
    return code;
#endif
  } catch (const engine::DataError& e) {
    return Fail(e.what());
  } catch (const engine::StoreError& e) {
    return Fail(e.what());
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
}
