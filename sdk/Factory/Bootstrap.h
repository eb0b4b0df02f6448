// Bootstrap: starts the SDK once, before the first scene loads. It runs as an engine start-up
// hook; a game puts tarsa::StartupHook (Master/Startup.h) in its EngineConfig.
//
// Application keys are configuration, not data: the committed RuntimeSettings leave them empty;
// a user sets them without rebuilding in <data dir>/tarsa-keys.json
// ({"AppodealAndroidAppKey": "..."}) or in the environment (TARSA_APPODEAL_ANDROID_APP_KEY,
// TARSA_APPODEAL_IOS_APP_KEY, TARSA_IRONSOURCE_APP_KEY). Keys are never logged.
#pragma once

#include <string>

#include "Interfaces/Platform/PlatformType.h"

namespace engine {
class Engine;
class Resources;
}  // namespace engine

namespace tarsa {

struct BootstrapSettings;
class IPlatformMapping;
class RuntimeAssets;
struct RuntimeSettings;

class Bootstrap {
 public:
  // The platform whose mapping start-up takes: the one the hosting web page names (the
  // browser build), Android_Generic where no page names one. A name that is no PlatformType
  // is a DataError naming it.
  static PlatformType HostedPlatform(engine::Engine& engine);
  // Loads the settings, fixes the platform's mapping and builds the SDK. A missing or malformed
  // settings record stops it with one error naming the record; the SDK then stays
  // uninitialised and its accessors say so.
  static void Initialize();
  // Why the last Initialize stopped ("" when it built the SDK), for the game to show. An
  // unreadable local keys file does not stop it: the file is left out with one warning. When
  // Initialize has not run for the current engine (the start-up hook is missing from its
  // configuration, or no scene has loaded yet), it says so and how to add the hook.
  static const std::string& StartupFailure();
  // Overrides the mapping's ads, payments and events-reporter providers with the Android
  // choices of `settings` (by value name). A choice the general enumeration has no value of
  // the same name for is a DataError naming the setting.
  static void ApplyAndroidProviders(const BootstrapSettings& settings, IPlatformMapping& mapping);
  // Puts the SDK's own default templates and the localization table into the assets record.
  // A missing "TarsaSDK/Localization" record is a DataError naming it and the folder looked in.
  static void CompleteAssets(RuntimeAssets& assets, engine::Resources& resources);
  // Reads the application keys (RuntimeSettings::ApplicationKeys) from the local keys file and
  // the environment. A malformed file is a DataError naming the file and the field, never a key.
  static void ApplyLocalKeys(RuntimeSettings& settings, const std::string& dataPath);
};

}  // namespace tarsa
