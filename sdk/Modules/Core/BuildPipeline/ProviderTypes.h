// Provider enumerations: which implementation serves each service on a platform.
//
// [SECTION] General providers (the values a PlatformMapping holds)
// [SECTION] Per-OS providers (what BootstrapSettings forces on Android and iOS)
// [SECTION] Overlay
//
// A per-OS enumeration is a subset of its general enumeration with the same value names and
// different numbers (AndroidAdsProvider::Appodeal is 2, AdsProvider::Appodeal is 9). Convert
// between them with ConvertByName, never by number.
#pragma once

#include <cstdint>

#include "../../../CoreInterfaces/EnumNames.h"

namespace tarsa {

// [SECTION] General providers

// Who serves advertisements (Appodeal: the ad network's client plugin; the others are stand-by here).
enum class AdsProvider : std::int32_t {
  None = 0,
  YandexGames = 1,
  GameDistribution = 2,
  VKontakte = 3,
  TarsaGames = 4,
  CrazyGames = 5,
  Poki = 6,
  Playdeck = 7,
  AdMob = 8,
  Appodeal = 9,
  CAS = 10,
  IronSource = 11,
};
TARSA_ENUM_NAMES(AdsProvider, None, YandexGames, GameDistribution, VKontakte, TarsaGames, CrazyGames, Poki, Playdeck,
                 AdMob, Appodeal, CAS, IronSource)

// Who sells in-app purchases (every value gets the stand-by payments module in this SDK).
enum class PaymentsProvider : std::int32_t {
  None = 0,
  YandexGames = 1,
  VKontakte = 2,
  RuStore = 3,
  XSolla = 4,
  YooMoney = 5
};
TARSA_ENUM_NAMES(PaymentsProvider, None, YandexGames, VKontakte, RuStore, XSolla, YooMoney)

// Who receives event reports.
enum class EventsReporterProvider : std::int32_t { None = 0, GameAnalytics = 1, Adjust = 2, Firebase = 3 };
TARSA_ENUM_NAMES(EventsReporterProvider, None, GameAnalytics, Adjust, Firebase)

// Who receives the game-ready signal.
enum class GameReadyProvider : std::int32_t { None = 0, Poki = 1, YandexGames = 2, Playdeck = 3 };
TARSA_ENUM_NAMES(GameReadyProvider, None, Poki, YandexGames, Playdeck)

// Who receives gameplay start and stop.
enum class GameplayReporterProvider : std::int32_t { None = 0, CrazyGames = 1, Poki = 2, YandexGames = 3 };
TARSA_ENUM_NAMES(GameplayReporterProvider, None, CrazyGames, Poki, YandexGames)

// Who answers the platform facts.
enum class PlatformProvider : std::int32_t {
  None = 0,
  Web_TarsaGames = 1,
  Web_YandexGames = 2,
  Web_VKontakte = 3,
  Web_OdnoKlassniki = 4,
  Web_Playdeck = 5,
  Web_Beeline = 6,
  Android_Rustore = 7,
  Android_Sber = 8,
  Web_GameDistribution = 9,
  Web_CrazyGames = 10,
  Web_Poki = 11,
  Web_Y8 = 12,
  Web_Kongregate = 13,
  Web_Coolmath = 14,
  Android_GooglePlay = 15,
  Android_OneStore = 16,
  Android_XiaomiGameCenter = 17,
  Web_WeChat = 18,
};
TARSA_ENUM_NAMES(PlatformProvider, None, Web_TarsaGames, Web_YandexGames, Web_VKontakte, Web_OdnoKlassniki,
                 Web_Playdeck, Web_Beeline, Android_Rustore, Android_Sber, Web_GameDistribution, Web_CrazyGames,
                 Web_Poki, Web_Y8, Web_Kongregate, Web_Coolmath, Android_GooglePlay, Android_OneStore,
                 Android_XiaomiGameCenter, Web_WeChat)

// Who serves remote feature flags.
enum class FlagsProvider : std::int32_t { None = 0, YandexGames = 1 };
TARSA_ENUM_NAMES(FlagsProvider, None, YandexGames)

// Who decides the display language.
enum class LanguageProvider : std::int32_t { Engine = 0, YandexGames = 1, VKontakte = 2 };
TARSA_ENUM_NAMES(LanguageProvider, Engine, YandexGames, VKontakte)

// Where preferences are saved (Engine: the engine's key/value store).
enum class PrefsProvider : std::int32_t { Engine = 0, YandexGames = 1, VKontakte = 2, CrazyGames = 3 };
TARSA_ENUM_NAMES(PrefsProvider, Engine, YandexGames, VKontakte, CrazyGames)

// Who serves sharing, scores and leaderboards.
enum class SocialsProvider : std::int32_t { None = 0, YandexGames = 1, VKontakte = 2 };
TARSA_ENUM_NAMES(SocialsProvider, None, YandexGames, VKontakte)

// Who knows the player's identity.
enum class PlayerProvider : std::int32_t { None = 0 };
TARSA_ENUM_NAMES(PlayerProvider, None)

// Who serves remote content.
enum class AddressablesProvider : std::int32_t { None = 0, Engine = 1 };
TARSA_ENUM_NAMES(AddressablesProvider, None, Engine)

// Services that only the engine serves.
enum class AudioProvider : std::int32_t { Engine = 0 };
TARSA_ENUM_NAMES(AudioProvider, Engine)
// The kind of device.
enum class DeviceInfoProvider : std::int32_t { Engine = 0 };
TARSA_ENUM_NAMES(DeviceInfoProvider, Engine)
// The cursor state.
enum class DeviceCursorProvider : std::int32_t { Engine = 0 };
TARSA_ENUM_NAMES(DeviceCursorProvider, Engine)
// Opening web pages.
enum class DeviceBrowserProvider : std::int32_t { Engine = 0 };
TARSA_ENUM_NAMES(DeviceBrowserProvider, Engine)
// The time scale.
enum class TimeScaleProvider : std::int32_t { Engine = 0 };
TARSA_ENUM_NAMES(TimeScaleProvider, Engine)
// The date and time.
enum class DateTimeProvider : std::int32_t { Engine = 0 };
TARSA_ENUM_NAMES(DateTimeProvider, Engine)

// Who prints the SDK's log records (None: nobody).
enum class LoggerProvider : std::int32_t { None = 0, Engine = 1 };
TARSA_ENUM_NAMES(LoggerProvider, None, Engine)
// Who turns focus loss and suspend into pause sources (None: nobody).
enum class PauseEventsProvider : std::int32_t { None = 0, Engine = 1 };
TARSA_ENUM_NAMES(PauseEventsProvider, None, Engine)

// [SECTION] Per-OS providers

// BootstrapSettings' advertisements choice on Android.
enum class AndroidAdsProvider : std::int32_t { None = 0, AdMob = 1, Appodeal = 2, CAS = 3, IronSource = 4 };
TARSA_ENUM_NAMES(AndroidAdsProvider, None, AdMob, Appodeal, CAS, IronSource)
// The advertisements choice on iOS.
enum class IOSAdsProvider : std::int32_t { None = 0, AdMob = 1, Appodeal = 2, CAS = 3, IronSource = 4 };
TARSA_ENUM_NAMES(IOSAdsProvider, None, AdMob, Appodeal, CAS, IronSource)

// BootstrapSettings' payments choice on Android.
enum class AndroidPaymentsProvider : std::int32_t { None = 0, RuStore = 1, XSolla = 2, YooMoney = 3 };
TARSA_ENUM_NAMES(AndroidPaymentsProvider, None, RuStore, XSolla, YooMoney)
// The payments choice on iOS.
enum class IOSPaymentsProvider : std::int32_t { None = 0, XSolla = 1, YooMoney = 2 };
TARSA_ENUM_NAMES(IOSPaymentsProvider, None, XSolla, YooMoney)

// BootstrapSettings' events-reporter choice on Android.
enum class AndroidEventsReporterProvider : std::int32_t { None = 0, GameAnalytics = 1, Adjust = 2, Firebase = 3 };
TARSA_ENUM_NAMES(AndroidEventsReporterProvider, None, GameAnalytics, Adjust, Firebase)
// The events-reporter choice on iOS.
enum class IOSEventsReporterProvider : std::int32_t { None = 0, GameAnalytics = 1, Adjust = 2, Firebase = 3 };
TARSA_ENUM_NAMES(IOSEventsReporterProvider, None, GameAnalytics, Adjust, Firebase)

// [SECTION] Overlay

// Which variant of the SDK's overlay draws the countdown, popups and messages.
enum class OverlayMode : std::int32_t { Minimal = 0, Everything = 1 };
TARSA_ENUM_NAMES(OverlayMode, Minimal, Everything)

}  // namespace tarsa
