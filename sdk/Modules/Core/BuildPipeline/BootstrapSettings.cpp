/*
 * Builds the settings from a resource record and hands out platform mappings from the assets that
 * record names. Load fills the plain fields first, then follows the assets path to a second record
 * in the same resources. Both getters depend on that second step, since they go through
 * RuntimeAssets.
 */
#include "Modules/Core/BuildPipeline/BootstrapSettings.h"

#include "CoreInterfaces/Errors.h"
#include "Modules/Core/RuntimeAssets.h"
#include "Modules/Core/SettingsReader.h"

namespace tarsa {

IPlatformMapping& BootstrapSettings::GetPlatformMapping(PlatformType platformType) const {
  if (!RuntimeAssets) throw MissingObjectError("BootstrapSettings has no RuntimeAssets.");
  return RuntimeAssets->GetPlatformMapping(platformType);
}

IPlatformMapping& BootstrapSettings::GetActiveMapping() const { return GetPlatformMapping(RuntimePlatform); }

std::shared_ptr<BootstrapSettings> BootstrapSettings::Load(engine::Resources& resources, const std::string& path) {
  const engine::Record* record = resources.Load(path);
  if (!record) return nullptr;
  SettingsReader r(record->data, record->file);
  auto s = std::make_shared<BootstrapSettings>();
  r.Read("RuntimePlatform", s->RuntimePlatform);
  std::string assetsPath;
  r.Read("RuntimeAssets", assetsPath);
  r.Read("AndroidAdsProvider", s->AndroidAdsProvider);
  r.Read("AndroidPaymentsProvider", s->AndroidPaymentsProvider);
  r.Read("AndroidEventsReporterProvider", s->AndroidEventsReporterProvider);
  r.Read("IOSAdsProvider", s->IOSAdsProvider);
  r.Read("IOSPaymentsProvider", s->IOSPaymentsProvider);
  r.Read("IOSEventsReporterProvider", s->IOSEventsReporterProvider);
  // Stays after the last Read: a new setting must be read above this call, or a record that
  // carries it is refused.
  r.RejectUnknownFields();
  // An empty path is accepted: Load succeeds with RuntimeAssets null, and MissingObjectError comes
  // only when a mapping is requested.
  if (!assetsPath.empty()) {
    const engine::Record* assets = resources.Load(assetsPath);
    if (!assets)
      r.Fail("RuntimeAssets",
             "no record at resource path '" + assetsPath + "': " + resources.WhereLookedFor(assetsPath));
    s->RuntimeAssets = RuntimeAssets::FromJson(assets->data, assets->file);
  }
  return s;
}

}  // namespace tarsa
