// RuntimeAssets: the platform mappings, the default templates, the localization table and the
// overlay's styles and images. Loaded once and shared; read-only outside the development tools.
#pragma once

#include <engine/Data.h>
#include <engine/Gui.h>

#include <memory>
#include <string>
#include <vector>

#include "CoreInterfaces/IPlatformMapping.h"
#include "Modules/Core/BuildPipeline/PlatformMapping.h"
#include "Modules/Core/ElementStyle.h"

namespace tarsa {

// Built by the modules that own them; the assets record only holds them.
class DefaultPauseTemplate;
class DefaultProductsTemplate;
class DefaultRewardsTemplate;
class Localization;

class RuntimeAssets {
 public:
  RuntimeAssets() = default;
  explicit RuntimeAssets(std::vector<PlatformMapping> platformProfiles);
  // Mappings are handed out by reference: a copy would split the overrides from their readers.
  RuntimeAssets(const RuntimeAssets&) = delete;
  RuntimeAssets& operator=(const RuntimeAssets&) = delete;

  // The first profile whose PlatformType is `platformType`, else the first profile of all (no
  // message). It is the stored object itself, so overrides reach every later reader.
  // Throws std::out_of_range when there are no profiles.
  IPlatformMapping& GetPlatformMapping(PlatformType platformType);

  // Reads "platformProfiles" (a list of mapping objects), the eight styles by their field
  // names, "LoadingCircleTexture" and "LoadingCircleMaterial" {texture, color}. Throws
  // engine::DataError naming `file` and the field, also for any other field (the templates and
  // the localization table below are not read from the record).
  static std::shared_ptr<RuntimeAssets> FromJson(const engine::Json& data, const std::string& file);

  // [SECTION] Templates and localization (set by Bootstrap::CompleteAssets; null until then)
  std::shared_ptr<tarsa::DefaultPauseTemplate> DefaultPauseTemplate;
  std::shared_ptr<tarsa::DefaultProductsTemplate> DefaultProductsTemplate;
  std::shared_ptr<tarsa::DefaultRewardsTemplate> DefaultRewardsTemplate;
  std::shared_ptr<tarsa::Localization> Localization;

  // [SECTION] Overlay styles and images
  ElementStyle ShadowStyle;
  ElementStyle MessageStyle;
  ElementStyle GreenButtonStyle;
  ElementStyle RedButtonStyle;
  ElementStyle YellowButtonStyle;
  ElementStyle RotationLockStyle;
  ElementStyle HeaderStyle;
  ElementStyle NotificationStyle;
  std::string LoadingCircleTexture;  // texture name
  engine::Material LoadingCircleMaterial;

 private:
  // Order matters: the first entry is the fallback. Never resized after loading, so the
  // references GetPlatformMapping hands out stay valid.
  std::vector<PlatformMapping> platformProfiles;
};

}  // namespace tarsa
