/*
 * Fills a settings object from a JSON record, starting from the defaults and overwriting field by
 * field. Load fetches the record from the resources and passes it to FromJson, which also walks
 * the ApplicationKeys table so that secrets go through a separate read. A new setting needs its
 * own read before the final check, or a record containing it would be refused.
 */
#include "Modules/Core/RuntimeSettings.h"

#include "Modules/Core/SettingsReader.h"

namespace tarsa {

std::span<const RuntimeSettings::ApplicationKey> RuntimeSettings::ApplicationKeys() {
  // Static storage keeps the returned span valid after the call. Each row holds a pointer to
  // member rather than an address, so one table serves every RuntimeSettings instance.
  static constexpr ApplicationKey keys[] = {
      {"AppodealAndroidAppKey", "TARSA_APPODEAL_ANDROID_APP_KEY", &RuntimeSettings::AppodealAndroidAppKey},
      {"AppodealIOSAppKey", "TARSA_APPODEAL_IOS_APP_KEY", &RuntimeSettings::AppodealIOSAppKey},
      {"IronSourceAppKey", "TARSA_IRONSOURCE_APP_KEY", &RuntimeSettings::IronSourceAppKey},
  };
  return keys;
}

RuntimeSettings RuntimeSettings::FromJson(const engine::Json& data, const std::string& file) {
  SettingsReader r(data, file);
  // Begins with the header's initialisers, so a record holding only DebugMode changes that one
  // field and leaves, for example, PausePopupAfterCountdown true.
  RuntimeSettings s;
  r.Read("RotationLock", s.RotationLock);
  r.Read("PausePopupAfterCountdown", s.PausePopupAfterCountdown);
  r.Read("DebugMode", s.DebugMode);
  r.Read("MobileAspectRatioX", s.MobileAspectRatioX);
  r.Read("MobileAspectRatioY", s.MobileAspectRatioY);
  r.Read("DesktopAspectRatioX", s.DesktopAspectRatioX);
  r.Read("DesktopAspectRatioY", s.DesktopAspectRatioY);
  r.Read("LanguageType", s.LanguageType);
  r.Read("EditorLogger", s.EditorLogger);
  r.Read("EditorAdsError", s.EditorAdsError);
  r.Read("EditorAdblockDetected", s.EditorAdblockDetected);
  r.Read("EditorDeviceType", s.EditorDeviceType);
  r.Read("EditorDeviceIsMobile", s.EditorDeviceIsMobile);
  r.Read("WebBuildsFolder", s.WebBuildsFolder);
  r.Read("WebBuildsName", s.WebBuildsName);
  r.Read("WebLogoType", s.WebLogoType);
  r.Read("WebIcon", s.WebIcon);
  r.Read("WebBackground", s.WebBackground);
  r.Read("DecompressionFallbackType", s.DecompressionFallbackType);
  r.Read("PrefsContainerTags", s.PrefsContainerTags);
  r.Read("YandexGamesDomainSDK", s.YandexGamesDomainSDK);
  r.Read("YandexGameId", s.YandexGameId);
  r.Read("YandexBannerId", s.YandexBannerId);
  r.Read("YandexInterstitialDesktopId", s.YandexInterstitialDesktopId);
  r.Read("YandexInterstitialMobileId", s.YandexInterstitialMobileId);
  r.Read("YandexRewardedDesktopId", s.YandexRewardedDesktopId);
  r.Read("YandexRewardedMobileId", s.YandexRewardedMobileId);
  r.Read("GameDistributionId", s.GameDistributionId);
  // The expression binds as s.*(key.member), selecting the string in this instance. Only the
  // record is consulted here; the row's environment name is not used.
  for (const ApplicationKey& key : ApplicationKeys()) r.ReadSecret(key.field, s.*key.member);
  r.Read("AdMobAndroidBannerId", s.AdMobAndroidBannerId);
  r.Read("AdMobIPhoneBannerId", s.AdMobIPhoneBannerId);
  r.Read("AdMobAndroidInterstitialId", s.AdMobAndroidInterstitialId);
  r.Read("AdMobIPhoneInterstitialId", s.AdMobIPhoneInterstitialId);
  r.Read("AdMobAndroidRewardedId", s.AdMobAndroidRewardedId);
  r.Read("AdMobIPhoneRewardedId", s.AdMobIPhoneRewardedId);
  // Has to stay after the last read, the key loop included.
  r.RejectUnknownFields();
  return s;
}

std::shared_ptr<RuntimeSettings> RuntimeSettings::Load(engine::Resources& resources, const std::string& path) {
  const engine::Record* record = resources.Load(path);
  // A missing record yields nullptr for the caller to check, whereas a malformed one throws from
  // FromJson.
  if (!record) return nullptr;
  return std::make_shared<RuntimeSettings>(FromJson(record->data, record->file));
}

}  // namespace tarsa
