// RuntimeSettings: run-time and development-mode switches, web-build options, and the outside
// services' application keys and ad-unit ids. Loaded once from "TarsaSDK/RuntimeSettings".
//
// Read-only at run time, with one exception: inside the development tools the language module
// keeps the current language in LanguageType. Modules therefore share one instance.
#pragma once

#include <engine/Data.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "CoreInterfaces/EnumNames.h"
#include "Interfaces/Device/DeviceType.h"
#include "Interfaces/Language/LanguageType.h"

namespace engine {
class Resources;
}  // namespace engine

namespace tarsa {

enum class RotationLockType : std::int32_t { None = 0, PortraitOnly = 1, LandscapeOnly = 2 };
TARSA_ENUM_NAMES(RotationLockType, None, PortraitOnly, LandscapeOnly)

enum class WebLogoType : std::int32_t { None = 0, ThreeJs = 1 };
TARSA_ENUM_NAMES(WebLogoType, None, ThreeJs)

enum class DecompressionFallbackType : std::int32_t { Automatic = 0, FromProject = 1, ForceOn = 2, ForceOff = 3 };
TARSA_ENUM_NAMES(DecompressionFallbackType, Automatic, FromProject, ForceOn, ForceOff)

// Fields in declaration order; the initialisers are the values of a freshly created record.
struct RuntimeSettings {
  // [SECTION] Run time
  RotationLockType RotationLock = RotationLockType::None;
  bool PausePopupAfterCountdown = true;
  bool DebugMode = false;
  std::int32_t MobileAspectRatioX = 0;
  std::int32_t MobileAspectRatioY = 0;
  std::int32_t DesktopAspectRatioX = 0;
  std::int32_t DesktopAspectRatioY = 0;

  // [SECTION] Development mode
  tarsa::LanguageType LanguageType = tarsa::LanguageType::English;
  bool EditorLogger = true;  // print log lines inside the development tools
  bool EditorAdsError = false;
  bool EditorAdblockDetected = false;
  DeviceType EditorDeviceType = DeviceType::Unknown;
  bool EditorDeviceIsMobile = false;

  // [SECTION] Web builds
  std::string WebBuildsFolder;
  std::string WebBuildsName;
  tarsa::WebLogoType WebLogoType = tarsa::WebLogoType::ThreeJs;
  std::string WebIcon;        // texture name, "" for none
  std::string WebBackground;  // texture name, "" for none
  tarsa::DecompressionFallbackType DecompressionFallbackType = tarsa::DecompressionFallbackType::Automatic;
  std::vector<std::string> PrefsContainerTags{"json-data"};
  bool YandexGamesDomainSDK = false;

  // [SECTION] Keys and ad-unit ids (configuration per game; never built in)
  std::string YandexGameId;
  std::string YandexBannerId;
  std::string YandexInterstitialDesktopId;
  std::string YandexInterstitialMobileId;
  std::string YandexRewardedDesktopId;
  std::string YandexRewardedMobileId;
  std::string GameDistributionId;
  std::string AppodealAndroidAppKey;
  std::string AppodealIOSAppKey;
  std::string IronSourceAppKey;
  std::string AdMobAndroidBannerId;
  std::string AdMobIPhoneBannerId;
  std::string AdMobAndroidInterstitialId;
  std::string AdMobIPhoneInterstitialId;
  std::string AdMobAndroidRewardedId;
  std::string AdMobIPhoneRewardedId;

  // The outside services' application keys among the fields above. They are secrets: the
  // record, the local keys file or the environment may set them, and no message ever shows
  // their values (a malformed one is reported by field name only).
  struct ApplicationKey {
    const char* field;        // name in the settings record and in the keys file
    const char* environment;  // variable that overrides the record and the file
    std::string RuntimeSettings::*member;
  };
  static std::span<const ApplicationKey> ApplicationKeys();

  // Reads a record; fields it leaves out keep the defaults above. Throws engine::DataError
  // naming `file` and the field.
  static RuntimeSettings FromJson(const engine::Json& data, const std::string& file);
  // The record at resource `path` ("TarsaSDK/RuntimeSettings"), or nullptr when there is none.
  static std::shared_ptr<RuntimeSettings> Load(engine::Resources& resources, const std::string& path);
};

}  // namespace tarsa
