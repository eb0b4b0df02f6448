// Read access to one platform mapping: which provider serves each service on a platform type.
// It is the SDK's only source for provider selection. The three writers exist for the start-up,
// which forces the per-OS ads, payments and events-reporter choices before anything reads them.
#pragma once

#include <optional>
#include <string>

#include "Interfaces/Platform/PlatformType.h"
#include "Modules/Core/BuildPipeline/ProviderTypes.h"

namespace tarsa {

class IPlatformMapping {
 public:
  virtual ~IPlatformMapping() = default;

  // [SECTION] Providers, in mapping order
  virtual tarsa::PlatformType PlatformType() const = 0;
  virtual tarsa::AdsProvider AdsProvider() const = 0;
  virtual tarsa::AudioProvider AudioProvider() const = 0;
  virtual tarsa::FlagsProvider FlagsProvider() const = 0;
  virtual tarsa::LanguageProvider LanguageProvider() const = 0;
  virtual tarsa::PaymentsProvider PaymentsProvider() const = 0;
  virtual tarsa::PlatformProvider PlatformProvider() const = 0;
  virtual tarsa::PlayerProvider PlayerProvider() const = 0;
  virtual tarsa::PrefsProvider PrefsProvider() const = 0;
  virtual tarsa::SocialsProvider SocialsProvider() const = 0;
  virtual tarsa::GameReadyProvider GameReadyProvider() const = 0;
  virtual tarsa::EventsReporterProvider EventsReporterProvider() const = 0;
  virtual tarsa::GameplayReporterProvider GameplayReporterProvider() const = 0;
  virtual tarsa::DeviceInfoProvider DeviceInfoProvider() const = 0;
  virtual tarsa::DeviceCursorProvider DeviceCursorProvider() const = 0;
  virtual tarsa::DeviceBrowserProvider DeviceBrowserProvider() const = 0;
  virtual tarsa::AddressablesProvider AddressablesProvider() const = 0;
  virtual tarsa::TimeScaleProvider TimeScaleProvider() const = 0;
  virtual tarsa::DateTimeProvider DateTimeProvider() const = 0;
  virtual tarsa::LoggerProvider LoggerProvider() const = 0;
  virtual tarsa::PauseEventsProvider PauseEventsProvider() const = 0;
  virtual tarsa::OverlayMode OverlayMode() const = 0;
  // Web builds only; nothing in this application reads them.
  virtual const std::optional<std::string>& WrapperScript() const = 0;
  virtual bool DecompressionFallback() const = 0;

  // [SECTION] Start-up overrides (in memory only; the stored record is not written)
  virtual void OverrideAds(tarsa::AdsProvider provider) = 0;
  virtual void OverridePayments(tarsa::PaymentsProvider provider) = 0;
  virtual void OverrideEventsReporter(tarsa::EventsReporterProvider provider) = 0;
};

}  // namespace tarsa
