// Read access to one platform mapping: which provider serves each service on a platform type.
// It is the SDK's only source for provider selection. The three writers exist for the start-up,
// which forces the per-OS ads, payments and events-reporter choices before anything reads them.
#pragma once

#include <optional>
#include <string>

#include "../Interfaces/Platform/PlatformType.h"
#include "../Modules/Core/BuildPipeline/ProviderTypes.h"

namespace tarsa {

// One platform's provider choices, read at start-up.
class IPlatformMapping {
 public:
  virtual ~IPlatformMapping() = default;

  // [SECTION] Providers, in mapping order
  // The platform this mapping is for.
  virtual tarsa::PlatformType PlatformType() const = 0;
  // Advertisements.
  virtual tarsa::AdsProvider AdsProvider() const = 0;
  // Audio state.
  virtual tarsa::AudioProvider AudioProvider() const = 0;
  // Remote feature flags.
  virtual tarsa::FlagsProvider FlagsProvider() const = 0;
  // The display language.
  virtual tarsa::LanguageProvider LanguageProvider() const = 0;
  // In-app purchases.
  virtual tarsa::PaymentsProvider PaymentsProvider() const = 0;
  // Platform facts.
  virtual tarsa::PlatformProvider PlatformProvider() const = 0;
  // The player's identity.
  virtual tarsa::PlayerProvider PlayerProvider() const = 0;
  // Saved preferences.
  virtual tarsa::PrefsProvider PrefsProvider() const = 0;
  // Sharing, scores and leaderboards.
  virtual tarsa::SocialsProvider SocialsProvider() const = 0;
  // The game-ready signal.
  virtual tarsa::GameReadyProvider GameReadyProvider() const = 0;
  // Event reports.
  virtual tarsa::EventsReporterProvider EventsReporterProvider() const = 0;
  // Gameplay start and stop.
  virtual tarsa::GameplayReporterProvider GameplayReporterProvider() const = 0;
  // The kind of device.
  virtual tarsa::DeviceInfoProvider DeviceInfoProvider() const = 0;
  // The cursor state.
  virtual tarsa::DeviceCursorProvider DeviceCursorProvider() const = 0;
  // Opening web pages.
  virtual tarsa::DeviceBrowserProvider DeviceBrowserProvider() const = 0;
  // Remote content.
  virtual tarsa::AddressablesProvider AddressablesProvider() const = 0;
  // The time scale.
  virtual tarsa::TimeScaleProvider TimeScaleProvider() const = 0;
  // The date and time.
  virtual tarsa::DateTimeProvider DateTimeProvider() const = 0;
  // The logger (None: nothing is printed).
  virtual tarsa::LoggerProvider LoggerProvider() const = 0;
  // Pausing on focus loss and suspend.
  virtual tarsa::PauseEventsProvider PauseEventsProvider() const = 0;
  // The SDK's overlay variant.
  virtual tarsa::OverlayMode OverlayMode() const = 0;
  // Web builds only; nothing in this application reads them.
  virtual const std::optional<std::string>& WrapperScript() const = 0;
  // Web builds: whether the page decompresses the build itself.
  virtual bool DecompressionFallback() const = 0;

  // [SECTION] Start-up overrides (in memory only; the stored record is not written)
  // Replaces the ads provider (the Android setting of BootstrapSettings).
  virtual void OverrideAds(tarsa::AdsProvider provider) = 0;
  // Replaces the payments provider.
  virtual void OverridePayments(tarsa::PaymentsProvider provider) = 0;
  // Replaces the events-reporter provider.
  virtual void OverrideEventsReporter(tarsa::EventsReporterProvider provider) = 0;
};

}  // namespace tarsa
