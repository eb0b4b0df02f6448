// PlatformMapping: the authored record behind IPlatformMapping, one per platform type.
#pragma once

#include <engine/Data.h>

#include <optional>
#include <string>

#include "CoreInterfaces/IPlatformMapping.h"

namespace tarsa {

// A forward declaration is enough because FromJson takes the reader by reference.
class SettingsReader;

// The getters and the three Override methods work on the same Fields value, so an override shows
// in the next getter call and the authored provider is not kept.
class PlatformMapping final : public IPlatformMapping {
 public:
  // The fields a freshly created mapping has; every enumeration field holds its value 0.
  struct Fields {
    // The tarsa:: prefix is needed here and on the getters: the class has member functions with
    // the same names as the enumerations, and they hide the types.
    tarsa::PlatformType platformType = tarsa::PlatformType::Unknown;
    tarsa::AdsProvider adsProvider = tarsa::AdsProvider::None;
    // Value 0 means Engine for some services and None for others, so a default mapping has engine
    // audio, language and preferences but no ads or payments.
    tarsa::AudioProvider audioProvider = tarsa::AudioProvider::Engine;
    tarsa::FlagsProvider flagsProvider = tarsa::FlagsProvider::None;
    tarsa::LanguageProvider languageProvider = tarsa::LanguageProvider::Engine;
    tarsa::PaymentsProvider paymentsProvider = tarsa::PaymentsProvider::None;
    tarsa::PlatformProvider platformProvider = tarsa::PlatformProvider::None;
    tarsa::PlayerProvider playerProvider = tarsa::PlayerProvider::None;
    tarsa::PrefsProvider prefsProvider = tarsa::PrefsProvider::Engine;
    tarsa::SocialsProvider socialsProvider = tarsa::SocialsProvider::None;
    tarsa::GameReadyProvider gameReadyProvider = tarsa::GameReadyProvider::None;
    tarsa::EventsReporterProvider eventsReporterProvider = tarsa::EventsReporterProvider::None;
    tarsa::GameplayReporterProvider gameplayReporterProvider = tarsa::GameplayReporterProvider::None;
    tarsa::DeviceInfoProvider deviceInfoProvider = tarsa::DeviceInfoProvider::Engine;
    tarsa::DeviceCursorProvider deviceCursorProvider = tarsa::DeviceCursorProvider::Engine;
    tarsa::DeviceBrowserProvider deviceBrowserProvider = tarsa::DeviceBrowserProvider::Engine;
    tarsa::AddressablesProvider addressablesProvider = tarsa::AddressablesProvider::None;
    tarsa::TimeScaleProvider timeScaleProvider = tarsa::TimeScaleProvider::Engine;
    tarsa::DateTimeProvider dateTimeProvider = tarsa::DateTimeProvider::Engine;
    // With None nobody prints the SDK's log records, so a mapping must choose Engine to get any
    // output.
    tarsa::LoggerProvider loggerProvider = tarsa::LoggerProvider::None;
    // With None, focus loss and suspend do not become pause sources.
    tarsa::PauseEventsProvider pauseEventsProvider = tarsa::PauseEventsProvider::None;
    tarsa::OverlayMode overlayMode = tarsa::OverlayMode::Minimal;
    // The optional keeps "no script set" distinct from a script whose text is empty.
    std::optional<std::string> wrapperScript;
    bool decompressionFallback = false;
  };

  PlatformMapping() = default;
  // Takes the fields by value and moves them, so a caller that gives up its Fields avoids copying
  // the script text. It is explicit so that a Fields never turns into a mapping unnoticed.
  explicit PlatformMapping(Fields fields) : fields_(std::move(fields)) {}

  // Reads the mapping's fields (named as the properties: "PlatformType", "AdsProvider" ...).
  static PlatformMapping FromJson(SettingsReader& reader);

  tarsa::PlatformType PlatformType() const override { return fields_.platformType; }
  tarsa::AdsProvider AdsProvider() const override { return fields_.adsProvider; }
  tarsa::AudioProvider AudioProvider() const override { return fields_.audioProvider; }
  tarsa::FlagsProvider FlagsProvider() const override { return fields_.flagsProvider; }
  tarsa::LanguageProvider LanguageProvider() const override { return fields_.languageProvider; }
  tarsa::PaymentsProvider PaymentsProvider() const override { return fields_.paymentsProvider; }
  tarsa::PlatformProvider PlatformProvider() const override { return fields_.platformProvider; }
  tarsa::PlayerProvider PlayerProvider() const override { return fields_.playerProvider; }
  tarsa::PrefsProvider PrefsProvider() const override { return fields_.prefsProvider; }
  tarsa::SocialsProvider SocialsProvider() const override { return fields_.socialsProvider; }
  tarsa::GameReadyProvider GameReadyProvider() const override { return fields_.gameReadyProvider; }
  tarsa::EventsReporterProvider EventsReporterProvider() const override { return fields_.eventsReporterProvider; }
  tarsa::GameplayReporterProvider GameplayReporterProvider() const override { return fields_.gameplayReporterProvider; }
  tarsa::DeviceInfoProvider DeviceInfoProvider() const override { return fields_.deviceInfoProvider; }
  tarsa::DeviceCursorProvider DeviceCursorProvider() const override { return fields_.deviceCursorProvider; }
  tarsa::DeviceBrowserProvider DeviceBrowserProvider() const override { return fields_.deviceBrowserProvider; }
  tarsa::AddressablesProvider AddressablesProvider() const override { return fields_.addressablesProvider; }
  tarsa::TimeScaleProvider TimeScaleProvider() const override { return fields_.timeScaleProvider; }
  tarsa::DateTimeProvider DateTimeProvider() const override { return fields_.dateTimeProvider; }
  tarsa::LoggerProvider LoggerProvider() const override { return fields_.loggerProvider; }
  tarsa::PauseEventsProvider PauseEventsProvider() const override { return fields_.pauseEventsProvider; }
  tarsa::OverlayMode OverlayMode() const override { return fields_.overlayMode; }
  // Returns a reference into this mapping, so it must not be kept longer than the mapping itself.
  const std::optional<std::string>& WrapperScript() const override { return fields_.wrapperScript; }
  bool DecompressionFallback() const override { return fields_.decompressionFallback; }

  // Expects the general enumeration. A per-OS choice has to be converted by name first:
  // AndroidAdsProvider::Appodeal is 2, but 2 in AdsProvider is GameDistribution.
  void OverrideAds(tarsa::AdsProvider provider) override { fields_.adsProvider = provider; }
  // The numbers differ here too: AndroidPaymentsProvider::XSolla is 2, while PaymentsProvider has
  // VKontakte at 2 and XSolla at 4. Passing None replaces the authored provider like any other
  // value.
  void OverridePayments(tarsa::PaymentsProvider provider) override { fields_.paymentsProvider = provider; }
  // The per-OS numbers happen to match the general ones here (Adjust is 2 in each), but converting
  // by name keeps this correct if either list changes.
  void OverrideEventsReporter(tarsa::EventsReporterProvider provider) override {
    fields_.eventsReporterProvider = provider;
  }

 private:
  // Not const, because the overrides write to it after construction.
  Fields fields_;
};

}  // namespace tarsa
