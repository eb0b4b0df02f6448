// minimal-game: one scene from data, a button that shows an interstitial from the local test ad
// network, and a press counter kept in the SDK's preferences.
//
//   minimal-game                       a window (when the package has its Desktop component)
//   minimal-game --headless --input play.json --seconds 6 --data-dir DIR
//                                      no window: the scripted press and close of play.json
#include <TarsaSDK/Master/Startup.h>
#include <TarsaSDK/Master/TarsaSDK.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "AdCounter.h"
#include "adnetwork/TestNetwork.h"
#include "engine/BackendFactory.h"
#include "engine/Engine.h"
#include "engine/Options.h"
#include "engine/Registry.h"

namespace {

int Fail(const std::string& message) {
  std::fprintf(stderr, "minimal-game: %s\n", message.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // --ads-test=fail-loads,... switches the test ad network like ADNETWORK_TEST does.
  const std::vector<engine::OptionSpec> gameOptions = {adnetwork::TestNetworkOption()};
  engine::Options options;
  try {
    options = engine::ParseOptions(argc, argv, gameOptions);
  } catch (const std::invalid_argument& e) {
    return Fail(e.what());
  }
  if (options.help) {
    std::fputs(engine::OptionsHelp("minimal-game", "A button, an interstitial and a counter.", gameOptions).c_str(),
               stdout);
    return 0;
  }

  // Scene files name component types; ours is registered before the first scene loads.
  engine::ComponentRegistry::Instance().Add<minimal::AdCounter>("AdCounter");
  engine::EngineConfig config;
  config.assetsPath = options.assetsDir.empty() ? MINIMAL_GAME_ASSETS : options.assetsDir;
  config.dataPath = options.dataDir.empty() ? engine::DefaultDataDir("minimal-game") : options.dataDir;
  config.editor = options.editor;
  config.startScene = options.scene.empty() ? "Main" : options.scene;
  config.quitOnError = options.headless;
  // The SDK starts by itself before the first scene: it reads assets/Resources/TarsaSDK.
  config.startupHooks.push_back(tarsa::StartupHook);

  try {
    std::unique_ptr<engine::Backend> backend;  // outlives the engine, which detaches from it
    engine::Engine engine(config);
    // Headless, or the window of the package's Desktop component when this game links it (a
    // BackendError says so when it does not).
    backend = engine::CreateBackend(options);
    engine.SetBackend(backend.get());
    engine.GetService<adnetwork::TestNetwork>().Configure(adnetwork::TestNetworkDef::FromEnvironment(&options));
    engine.LoadSceneNow(config.startScene);
    if (!tarsa::TarsaSDK::IsInitialized()) return Fail("TarsaSDK did not start: " + tarsa::StartupFailure());
    const int code = engine.Run();
    engine.SetBackend(nullptr);
    return code;
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
}
