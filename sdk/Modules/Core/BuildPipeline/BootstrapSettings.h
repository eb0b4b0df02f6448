// BootstrapSettings: which platform mapping to use, where the runtime assets are, and the
// per-operating-system choice of ads, payments and events-reporter provider.
// Loaded once from "TarsaSDK/BootstrapSettings".
#pragma once

#include <engine/Data.h>

#include <memory>
#include <string>

#include "CoreInterfaces/IPlatformMapping.h"
#include "Interfaces/Platform/PlatformType.h"
#include "Modules/Core/BuildPipeline/ProviderTypes.h"

namespace engine {
class Resources;
}  // namespace engine

namespace tarsa {

class RuntimeAssets;

struct BootstrapSettings {
  PlatformType RuntimePlatform = PlatformType::Unknown;
  std::shared_ptr<tarsa::RuntimeAssets> RuntimeAssets;  // null: the record names none
  tarsa::AndroidAdsProvider AndroidAdsProvider = tarsa::AndroidAdsProvider::None;
  tarsa::AndroidPaymentsProvider AndroidPaymentsProvider = tarsa::AndroidPaymentsProvider::None;
  tarsa::AndroidEventsReporterProvider AndroidEventsReporterProvider = tarsa::AndroidEventsReporterProvider::None;
  // iOS choices; the Android build does not read them.
  tarsa::IOSAdsProvider IOSAdsProvider = tarsa::IOSAdsProvider::None;
  tarsa::IOSPaymentsProvider IOSPaymentsProvider = tarsa::IOSPaymentsProvider::None;
  tarsa::IOSEventsReporterProvider IOSEventsReporterProvider = tarsa::IOSEventsReporterProvider::None;

  // The assets record's mapping for `platformType` (see RuntimeAssets::GetPlatformMapping).
  // Throws MissingObjectError when no assets record is set.
  IPlatformMapping& GetPlatformMapping(PlatformType platformType) const;
  // The mapping for RuntimePlatform.
  IPlatformMapping& GetActiveMapping() const;

  // Reads the record at resource `path`; its "RuntimeAssets" field is the resource path of the
  // assets record, loaded from the same resources. Returns nullptr when no record exists at
  // `path`; throws engine::DataError for a malformed record or a named assets record that
  // does not exist.
  static std::shared_ptr<BootstrapSettings> Load(engine::Resources& resources, const std::string& path);
};

}  // namespace tarsa
