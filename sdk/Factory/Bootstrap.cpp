#include "Factory/Bootstrap.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "CoreInterfaces/EnumNames.h"
#include "Factory/BootstrapFactory/BootstrapFactory.h"
#include "Master/Startup.h"
#include "Master/TarsaSDK.h"
#include "Modules/Core/BuildPipeline/BootstrapSettings.h"
#include "Modules/Core/Localization.h"
#include "Modules/Core/PauseTemplate/DefaultPauseTemplate.h"
#include "Modules/Core/ProductsTemplate/DefaultProductsTemplate.h"
#include "Modules/Core/RewardsTemplate/DefaultRewardsTemplate.h"
#include "Modules/Core/RuntimeAssets.h"
#include "Modules/Core/RuntimeSettings.h"
#include "Modules/Core/SettingsReader.h"
#include "engine/Engine.h"
#include "engine/HostPage.h"
#include "engine/Log.h"

namespace tarsa {

namespace {
std::string& LastFailure() {
  static std::string text;
  return text;
}
// The engine whose start-up last ran Initialize (its Serial), 0 before the first.
std::uint64_t& LastEngine() {
  static std::uint64_t serial = 0;
  return serial;
}

// A record the SDK cannot start without: names the record and where it was looked for, which is
// usually the fix (a game's own asset folder that lacks the SDK's records).
engine::DataError MissingRecord(const engine::Resources& resources, const std::string& path) {
  return engine::DataError("the settings record '" + path + "' does not exist: " + resources.WhereLookedFor(path));
}
}  // namespace

const std::string& Bootstrap::StartupFailure() {
  // The usual reason for an SDK that never started: its hook is not in the engine's
  // configuration, and nothing else would say so.
  static const std::string notRun =
      "its start-up never ran for this engine: put tarsa::StartupHook (Master/Startup.h) in "
      "EngineConfig::startupHooks before creating the engine";
  const engine::Engine* current = engine::Engine::CurrentOrNull();
  if (LastEngine() == 0 || (current && current->Serial() != LastEngine())) return notRun;
  return LastFailure();
}

// The engine argument goes unused: Initialize asks Engine::Current() itself, so an engine must
// already be current when the hook runs.
void StartupHook(engine::Engine&) { Bootstrap::Initialize(); }

const std::string& StartupFailure() { return Bootstrap::StartupFailure(); }

// Later sources win: the record, then the file, then the environment. With a key set in all three,
// the environment's value stays.
void Bootstrap::ApplyLocalKeys(RuntimeSettings& settings, const std::string& dataPath) {
  const auto keys = RuntimeSettings::ApplicationKeys();
  // An empty data path gives an empty file name, which skips the file and leaves only the
  // environment.
  std::string file = dataPath.empty() ? "" : (std::filesystem::path(dataPath) / "tarsa-keys.json").string();
  std::error_code ec;
  // The error_code overload treats a path it cannot examine as no file instead of throwing.
  if (!file.empty() && std::filesystem::is_regular_file(file, ec)) {
    engine::Json json = engine::ReadJsonFile(file);
    // Checked before the reader, whose message would show the whole file.
    if (!json.is_object()) throw engine::DataError(file + ": expected an object of application keys");
    SettingsReader reader(json, file);
    for (const auto& k : keys) reader.ReadSecret(k.field, settings.*k.member);
  }
  // A variable set to an empty string counts as unset, so it cannot blank a key.
  for (const auto& k : keys)
    if (const char* v = std::getenv(k.environment); v && *v) settings.*k.member = v;
}

void Bootstrap::CompleteAssets(RuntimeAssets& assets, engine::Resources& resources) {
  if (!assets.DefaultPauseTemplate) assets.DefaultPauseTemplate = std::make_shared<DefaultPauseTemplate>();
  if (!assets.DefaultProductsTemplate) assets.DefaultProductsTemplate = std::make_shared<DefaultProductsTemplate>();
  if (!assets.DefaultRewardsTemplate) assets.DefaultRewardsTemplate = std::make_shared<DefaultRewardsTemplate>();
  // The overlay's texts: without them its countdown and popups would be drawn blank.
  if (!assets.Localization) assets.Localization = Localization::Load(resources, "TarsaSDK/Localization");
  if (!assets.Localization) throw MissingRecord(resources, "TarsaSDK/Localization");
}

namespace {

// The value of `To` named like `from`, the setting `setting` of BootstrapSettings.
template <NamedEnum To, NamedEnum From>
To SameNamed(From from, const char* setting, const char* toName) {
  // Matching goes by value name, not number, so the two enumerations may order their values
  // differently.
  if (auto to = ConvertByName<To>(from)) return *to;
  throw engine::DataError(std::string("TarsaSDK/BootstrapSettings: ") + setting + " is " + ToString(from) +
                          ", which names no " + toName + " value; choose a provider both enumerations name");
}

}  // namespace

void Bootstrap::ApplyAndroidProviders(const BootstrapSettings& settings, IPlatformMapping& mapping) {
  // Each name is converted just before its override, so a failing payments choice leaves the ads
  // override already in place.
  mapping.OverrideAds(SameNamed<AdsProvider>(settings.AndroidAdsProvider, "AndroidAdsProvider", "AdsProvider"));
  mapping.OverridePayments(
      SameNamed<PaymentsProvider>(settings.AndroidPaymentsProvider, "AndroidPaymentsProvider", "PaymentsProvider"));
  mapping.OverrideEventsReporter(SameNamed<EventsReporterProvider>(
      settings.AndroidEventsReporterProvider, "AndroidEventsReporterProvider", "EventsReporterProvider"));
}

PlatformType Bootstrap::HostedPlatform(engine::Engine& engine) {
  const std::string named = engine.GetService<engine::HostPage>().Ask("platform");
  if (named.empty()) return PlatformType::Android_Generic;
  if (auto platform = TryParse<PlatformType>(named)) return *platform;
  throw engine::DataError("the hosting page names the platform '" + named +
                          "', which is not a PlatformType (for example Web_TarsaGames or Web_VKontakte)");
}

void Bootstrap::Initialize() {
  engine::Engine& engine = engine::Engine::Current();
  engine::Resources& resources = engine.Resources();
  LastFailure().clear();
  LastEngine() = engine.Serial();
  try {
    auto bootstrapSettings = BootstrapSettings::Load(resources, "TarsaSDK/BootstrapSettings");
    if (!bootstrapSettings) throw MissingRecord(resources, "TarsaSDK/BootstrapSettings");
    const engine::Record* runtimeRecord = resources.Load("TarsaSDK/RuntimeSettings");
    if (!runtimeRecord) throw MissingRecord(resources, "TarsaSDK/RuntimeSettings");
    auto runtimeSettings =
        std::make_shared<RuntimeSettings>(RuntimeSettings::FromJson(runtimeRecord->data, runtimeRecord->file));
    const RuntimeSettings fromRecord = *runtimeSettings;
    try {
      ApplyLocalKeys(*runtimeSettings, engine.App().dataPath);
    } catch (const engine::DataError& e) {
      // The keys file is optional: a broken one is left out whole, with one warning, and the
      // record's keys and the environment's stand.
      engine::Log::Warning(std::string("TarsaSDK: the local keys file is ignored: ") + e.what());
      *runtimeSettings = fromRecord;
      ApplyLocalKeys(*runtimeSettings, "");
    }

    auto assets = bootstrapSettings->RuntimeAssets;
    if (!assets) throw engine::DataError("'TarsaSDK/BootstrapSettings' names no RuntimeAssets record");
    CompleteAssets(*assets, resources);

    const PlatformType platform = HostedPlatform(engine);
    IPlatformMapping& mapping = bootstrapSettings->GetPlatformMapping(platform);
    // The per-OS providers of the bootstrap settings are the Android build's.
    if (platform == PlatformType::Android_Generic) ApplyAndroidProviders(*bootstrapSettings, mapping);

    auto factory = std::make_shared<BootstrapFactory>(mapping, assets, runtimeSettings, resources);
    TarsaSDK::Initialize(factory, &mapping);
  } catch (const std::exception& e) {
    LastFailure() = e.what();
    engine::Log::Error(std::string("TarsaSDK start-up stopped: ") + e.what());
  }
}

}  // namespace tarsa
