/*
 * Builds a mapping in two steps: every authored field is read into a plain Fields value, which is
 * then moved into the finished object.
 */
#include "Modules/Core/BuildPipeline/PlatformMapping.h"

#include "Modules/Core/SettingsReader.h"

namespace tarsa {

PlatformMapping PlatformMapping::FromJson(SettingsReader& reader) {
  // Starts from the defaults, which stay wherever the record has no such field: one that sets only
  // AdsProvider still has paymentsProvider None and overlayMode Minimal.
  Fields f;
  reader.Read("PlatformType", f.platformType);
  reader.Read("AdsProvider", f.adsProvider);
  reader.Read("AudioProvider", f.audioProvider);
  reader.Read("FlagsProvider", f.flagsProvider);
  reader.Read("LanguageProvider", f.languageProvider);
  reader.Read("PaymentsProvider", f.paymentsProvider);
  reader.Read("PlatformProvider", f.platformProvider);
  reader.Read("PlayerProvider", f.playerProvider);
  reader.Read("PrefsProvider", f.prefsProvider);
  reader.Read("SocialsProvider", f.socialsProvider);
  reader.Read("GameReadyProvider", f.gameReadyProvider);
  reader.Read("EventsReporterProvider", f.eventsReporterProvider);
  reader.Read("GameplayReporterProvider", f.gameplayReporterProvider);
  reader.Read("DeviceInfoProvider", f.deviceInfoProvider);
  reader.Read("DeviceCursorProvider", f.deviceCursorProvider);
  reader.Read("DeviceBrowserProvider", f.deviceBrowserProvider);
  reader.Read("AddressablesProvider", f.addressablesProvider);
  reader.Read("TimeScaleProvider", f.timeScaleProvider);
  reader.Read("DateTimeProvider", f.dateTimeProvider);
  reader.Read("LoggerProvider", f.loggerProvider);
  reader.Read("PauseEventsProvider", f.pauseEventsProvider);
  reader.Read("OverlayMode", f.overlayMode);
  reader.Read("WrapperScript", f.wrapperScript);
  reader.Read("DecompressionFallback", f.decompressionFallback);
  // Comes after the last Read, so a new field must be read above this line or records that use it
  // are refused.
  reader.RejectUnknownFields();
  return PlatformMapping(std::move(f));
}

}  // namespace tarsa
