// Starting the SDK with the engine. A game puts the start-up hook in its engine configuration;
// the SDK then builds itself from the settings records before the first scene loads:
//
//   engine::EngineConfig config;
//   config.startupHooks.push_back(tarsa::StartupHook);
//   engine::Engine engine(config);
//   engine.LoadSceneNow("Menu");
//   if (!tarsa::TarsaSDK::IsInitialized()) Fail(tarsa::StartupFailure());
#pragma once

#include <string>

namespace engine {
class Engine;
}

namespace tarsa {

// Loads the settings, fixes the platform's mapping and builds the SDK. A missing or malformed
// settings record stops it with one error naming the record; the SDK then stays uninitialised
// and its accessors say so.
void StartupHook(engine::Engine& engine);

// Why the last start-up stopped ("" when it built the SDK), for the game to show; when start-up
// never ran for the current engine, that (the hook is missing) and how to add it.
const std::string& StartupFailure();

}  // namespace tarsa
