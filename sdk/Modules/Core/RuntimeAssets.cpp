#include "Modules/Core/RuntimeAssets.h"

#include <stdexcept>

#include "Modules/Core/SettingsReader.h"

namespace tarsa {

RuntimeAssets::RuntimeAssets(std::vector<PlatformMapping> profiles) : platformProfiles(std::move(profiles)) {}

IPlatformMapping& RuntimeAssets::GetPlatformMapping(PlatformType platformType) {
  // Iterates by reference because the match itself is returned. With profiles for X, Y and Y,
  // asking for Y gives the second entry and asking for Z falls through to X.
  for (auto& profile : platformProfiles)
    if (profile.PlatformType() == platformType) return profile;
  // Checked before front(), which is undefined on an empty vector.
  if (platformProfiles.empty())
    throw std::out_of_range("RuntimeAssets has no platform profiles; no mapping for " + ToString(platformType) + ".");
  return platformProfiles.front();
}

std::shared_ptr<RuntimeAssets> RuntimeAssets::FromJson(const engine::Json& data, const std::string& file) {
  SettingsReader r(data, file);
  std::vector<PlatformMapping> profiles;
  if (const engine::Json* list = r.Find("platformProfiles")) {
    if (!list->is_array()) r.Fail("platformProfiles", "expected a list of mappings, got " + engine::EchoJson(*list));
    for (std::size_t i = 0; i < list->size(); ++i) {
      SettingsReader item = r.Item("platformProfiles", i, (*list)[i]);
      profiles.push_back(PlatformMapping::FromJson(item));
    }
  }
  auto assets = std::make_shared<RuntimeAssets>(std::move(profiles));
  const std::pair<const char*, ElementStyle*> styles[] = {
      {"ShadowStyle", &assets->ShadowStyle},
      {"MessageStyle", &assets->MessageStyle},
      {"GreenButtonStyle", &assets->GreenButtonStyle},
      {"RedButtonStyle", &assets->RedButtonStyle},
      {"YellowButtonStyle", &assets->YellowButtonStyle},
      {"RotationLockStyle", &assets->RotationLockStyle},
      {"HeaderStyle", &assets->HeaderStyle},
      {"NotificationStyle", &assets->NotificationStyle},
  };
  for (const auto& [name, style] : styles)
    if (const engine::Json* value = r.Find(name)) {
      SettingsReader child = r.Child(name, *value);
      *style = ElementStyle::FromJson(child);
    }
  r.Read("LoadingCircleTexture", assets->LoadingCircleTexture);
  if (const engine::Json* material = r.Find("LoadingCircleMaterial")) {
    SettingsReader m = r.Child("LoadingCircleMaterial", *material);
    m.Read("texture", assets->LoadingCircleMaterial.texture);
    m.Read("color", assets->LoadingCircleMaterial.color);
    m.RejectUnknownFields();
  }
  // The default templates and the localization table are not data of this record (the
  // bootstrap builds the templates and loads "TarsaSDK/Localization"): a field for them here
  // would be ignored, so it is refused like any other unknown field.
  r.RejectUnknownFields();
  return assets;
}

}  // namespace tarsa
