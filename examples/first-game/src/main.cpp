// first-game: a rewarded-video button that earns coins kept in the SDK's preferences, a pause
// menu of the game's own, and the display language on screen.
//
//   first-game                      a window (when the package has its Desktop component)
//   first-game --headless --input play.json --seconds 12 --data-dir DIR [--language Turkish]
#include <TarsaSDK/Master/Startup.h>
#include <TarsaSDK/Master/TarsaSDK.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>

#include "CoinShop.h"
#include "engine/BackendFactory.h"
#include "engine/Engine.h"
#include "engine/Options.h"
#include "engine/Registry.h"

namespace {

int Fail(const std::string& message) {
  std::fprintf(stderr, "first-game: %s\n", message.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // --headless, --seconds, --input, --language, --data-dir ... (--help lists them).
  engine::Options options;
  try {
    options = engine::ParseOptions(argc, argv);
  } catch (const std::invalid_argument& e) {
    return Fail(e.what());
  }
  if (options.help) {
    std::fputs(engine::OptionsHelp("first-game", "Coins for rewarded videos, and a pause menu.").c_str(), stdout);
    return 0;
  }

  // Scene files name component types: register ours before the first scene loads.
  engine::ComponentRegistry::Instance().Add<first::CoinShop>("CoinShop");

  engine::EngineConfig config;
  config.assetsPath = options.assetsDir.empty() ? FIRST_GAME_ASSETS : options.assetsDir;
  config.dataPath = options.dataDir.empty() ? engine::DefaultDataDir("first-game") : options.dataDir;
  config.editor = options.editor;
  config.startScene = options.scene.empty() ? "Main" : options.scene;
  config.quitOnError = options.headless;  // nobody reads a headless run's screen
  // The SDK builds itself from assets/Resources/TarsaSDK before the first scene loads.
  config.startupHooks.push_back(tarsa::StartupHook);

  try {
    // The backend outlives the engine: declared first, it is destroyed last.
    std::unique_ptr<engine::Backend> backend;
    engine::Engine engine(config);
    // Headless or the window; it also puts the system language (--language, else the locale's)
    // into engine.App(), where the SDK's language module reads it.
    backend = engine::CreateBackend(options);
    engine.SetBackend(backend.get());
    engine.LoadSceneNow(config.startScene);  // runs the start-up hooks first
    if (!tarsa::TarsaSDK::IsInitialized()) return Fail("TarsaSDK did not start: " + tarsa::StartupFailure());
    const int code = engine.Run();
    engine.SetBackend(nullptr);  // detach before the backend goes
    return code;
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
}
