// The SDK's settings records as start-up reads them: any text as the bootstrap record (and the
// assets record it names), the runtime settings, the assets record, the localization table or
// the local keys file either reads or fails with an engine::DataError; nothing else gets out.
// What reads is then used as start-up uses it: the templates completed and the platform mapping
// of every platform looked up and overridden.
#include <cstdint>
#include <filesystem>

#include "CoreInterfaces/EnumNames.h"
#include "Factory/Bootstrap.h"
#include "FuzzSupport.h"
#include "Modules/Core/BuildPipeline/BootstrapSettings.h"
#include "Modules/Core/Localization.h"
#include "Modules/Core/RuntimeAssets.h"
#include "Modules/Core/RuntimeSettings.h"
#include "engine/Resources.h"

namespace {
using namespace tarsa;

bool OnlyDataErrors(const std::exception& e) { return dynamic_cast<const engine::DataError*>(&e) != nullptr; }

// Start-up's use of an assets record: its mapping per platform, overridden as for Android.
void UseAssets(RuntimeAssets& assets, engine::Resources& resources) {
  Bootstrap::CompleteAssets(assets, resources);
  if (!assets.DefaultPauseTemplate || !assets.DefaultProductsTemplate || !assets.DefaultRewardsTemplate)
    fuzz::Finding("CompleteAssets left a template out");
  for (const auto& platform : EnumTable<PlatformType>()) {
    IPlatformMapping* mapping = nullptr;
    // Documented: a record without profiles has no mapping at all.
    fuzz::Expect(
        "GetPlatformMapping", [&] { mapping = &assets.GetPlatformMapping(platform.value); },
        [](const std::exception& e) { return dynamic_cast<const std::out_of_range*>(&e) != nullptr; });
    if (!mapping) return;
    mapping->OverrideAds(AdsProvider::None);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetMuted(true);
  // The records a bootstrap record may name, next to the one under test.
  const fuzz::fs::path real = fuzz::fs::path(STRAYBULLET_ASSETS_DIR) / "Resources" / "TarsaSDK";
  const fuzz::fs::path copy = fuzz::ScratchDir() / "Resources" / "TarsaSDK";
  fuzz::fs::create_directories(copy);
  for (const char* record : {"RuntimeAssets.json", "Localization.json", "RuntimeSettings.json"})
    fuzz::fs::copy_file(real / record, copy / record, fuzz::fs::copy_options::overwrite_existing);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::Text(data, size);
  const fuzz::fs::path folder = fuzz::ScratchDir() / "Resources";
  fuzz::WriteFile(folder / "TarsaSDK" / "Fuzz.json", text);
  engine::Resources resources(folder.string());  // a fresh cache: every record read anew

  fuzz::Expect(
      "BootstrapSettings::Load",
      [&] {
        auto settings = BootstrapSettings::Load(resources, "TarsaSDK/Fuzz");
        if (!settings) fuzz::Finding("an existing bootstrap record read as missing");
        if (settings->RuntimeAssets) UseAssets(*settings->RuntimeAssets, resources);
      },
      OnlyDataErrors);
  fuzz::Expect(
      "RuntimeSettings::Load", [&] { (void)RuntimeSettings::Load(resources, "TarsaSDK/Fuzz"); }, OnlyDataErrors);
  fuzz::Expect(
      "RuntimeAssets::FromJson",
      [&] {
        const engine::Record* record = resources.Load("TarsaSDK/Fuzz");
        if (auto assets = RuntimeAssets::FromJson(record->data, record->file)) UseAssets(*assets, resources);
      },
      OnlyDataErrors);
  fuzz::Expect(
      "Localization::Load", [&] { (void)Localization::Load(resources, "TarsaSDK/Fuzz"); }, OnlyDataErrors);

  const fuzz::fs::path dataDir = fuzz::ScratchDir() / "data";
  fuzz::WriteFile(dataDir / "tarsa-keys.json", text);
  RuntimeSettings settings;
  fuzz::Expect(
      "Bootstrap::ApplyLocalKeys", [&] { Bootstrap::ApplyLocalKeys(settings, dataDir.string()); }, OnlyDataErrors);
  return 0;
}
