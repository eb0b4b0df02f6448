// Master events: a module announces a change of its own state to whoever listens.
// Records compare by value; publishers send the predefined instances.
#pragma once

#include <cstdint>
#include <memory>
#include <set>

#include "Interfaces/Language/LanguageType.h"
#include "Modules/Core/EventEnums.h"

namespace tarsa {

// Ads wrapper: interstitial, rewarded and countdown life cycle.
struct AdsMasterEvent {
  // Source and type are read as a pair: Begin alone does not say whether an interstitial, a
  // rewarded ad or the countdown has begun.
  EventSource eventSource;
  EventType eventType;
  // Zero by default, so a record built from source and type alone equals the predefined one for
  // that pair.
  std::int32_t warningSeconds = 0;
  std::int32_t pauseSeconds = 0;

  constexpr AdsMasterEvent(EventSource source, EventType type) : eventSource(source), eventType(type) {}
  constexpr AdsMasterEvent(EventSource source, EventType type, std::int32_t warning, std::int32_t pause)
      : eventSource(source), eventType(type), warningSeconds(warning), pauseSeconds(pause) {}
  // Countdown/Invoke with the given seconds: the only record with non-zero seconds.
  static constexpr AdsMasterEvent InvokeCountdown(std::int32_t warning, std::int32_t pause) {
    // Warning comes first, then pause. Both are plain integers, so swapped arguments compile:
    // InvokeCountdown(3, 60) means 3 warning seconds and 60 pause seconds.
    return {EventSource::Countdown, EventType::Invoke, warning, pause};
  }
  // The seconds count too: InvokeCountdown(3, 60) and InvokeCountdown(5, 60) are unequal although
  // both are Countdown/Invoke. To recognise a countdown request, test source and type instead of
  // comparing whole records.
  friend constexpr bool operator==(const AdsMasterEvent&, const AdsMasterEvent&) = default;

  // Declared here and defined below, because the type is still incomplete inside its own body and
  // cannot be constructed there. A new predefined record needs both places.
  static const AdsMasterEvent invokeInterstitial, interstitialBegin, interstitialClose, interstitialError,
      interruptCountdown, countdownBegin, countdownClose, invokeRewarded, rewardedBegin, rewardedClose, rewardedError;
};
// Being inline, the definitions can sit in a header that several sources include; being constexpr,
// they are ready before any dynamic initialisation runs.
inline constexpr AdsMasterEvent AdsMasterEvent::invokeInterstitial{EventSource::Interstitial, EventType::Invoke};
// The pause template answers Begin by adding the ad's source to its set, which pauses the game if
// nothing else had paused it.
inline constexpr AdsMasterEvent AdsMasterEvent::interstitialBegin{EventSource::Interstitial, EventType::Begin};
inline constexpr AdsMasterEvent AdsMasterEvent::interstitialClose{EventSource::Interstitial, EventType::Close};
// Releases the pause just as Close does. If no Begin came before, the template has nothing to
// erase and does not resume, yet it still publishes its state.
inline constexpr AdsMasterEvent AdsMasterEvent::interstitialError{EventSource::Interstitial, EventType::Error};
// The pause template passes over records whose source is Countdown, so none of the three countdown
// records pauses the game through it.
inline constexpr AdsMasterEvent AdsMasterEvent::interruptCountdown{EventSource::Countdown, EventType::Interrupt};
inline constexpr AdsMasterEvent AdsMasterEvent::countdownBegin{EventSource::Countdown, EventType::Begin};
inline constexpr AdsMasterEvent AdsMasterEvent::countdownClose{EventSource::Countdown, EventType::Close};
// A request only; the pause template does nothing on Invoke and waits for rewardedBegin.
inline constexpr AdsMasterEvent AdsMasterEvent::invokeRewarded{EventSource::Rewarded, EventType::Invoke};
inline constexpr AdsMasterEvent AdsMasterEvent::rewardedBegin{EventSource::Rewarded, EventType::Begin};
inline constexpr AdsMasterEvent AdsMasterEvent::rewardedClose{EventSource::Rewarded, EventType::Close};
inline constexpr AdsMasterEvent AdsMasterEvent::rewardedError{EventSource::Rewarded, EventType::Error};

// Audio module: the volume and pause the game asked for.
struct AudioMasterEvent {
  // Kept as given, with no range check in the constructor.
  float volume;
  // Concerns the audio listener, not the game's pause, which is PauseMasterEvent. The pause
  // template applies volume and pause together, so a publisher that changes one has to send the
  // current value of the other.
  bool pause;
  constexpr AudioMasterEvent(float volume, bool pause) : volume(volume), pause(pause) {}
  // Floats are compared exactly, so a NaN volume makes a record unequal even to itself.
  friend constexpr bool operator==(const AudioMasterEvent&, const AudioMasterEvent&) = default;
};

// Cursor module: visibility and lock mode (0 not locked, 1 locked to the window centre,
// 2 confined to the window).
struct CursorMasterEvent {
  bool cursorVisible;
  std::int32_t cursorLockMode;
  // Takes any number as the lock mode; the three meanings above are not enforced here.
  constexpr CursorMasterEvent(bool visible, std::int32_t lockMode) : cursorVisible(visible), cursorLockMode(lockMode) {}
  friend constexpr bool operator==(const CursorMasterEvent&, const CursorMasterEvent&) = default;
};

// Language module: the current language changed.
struct LanguageMasterEvent {
  tarsa::LanguageType languageType;
  // Explicit, so a bare LanguageType does not silently turn into an event.
  constexpr explicit LanguageMasterEvent(tarsa::LanguageType type) : languageType(type) {}
  friend constexpr bool operator==(const LanguageMasterEvent&, const LanguageMasterEvent&) = default;
};

// Overlay: what it shows in answer to ads and purchase requests.
struct OverlayMasterEvent {
  // Same layout as AdsMasterEvent, but subscriptions go by record type, so the pause template,
  // which subscribes to the ads records, is not called for these.
  EventSource eventSource;
  EventType eventType;
  std::int32_t warningSeconds = 0;
  std::int32_t pauseSeconds = 0;

  constexpr OverlayMasterEvent(EventSource source, EventType type) : eventSource(source), eventType(type) {}
  constexpr OverlayMasterEvent(EventSource source, EventType type, std::int32_t warning, std::int32_t pause)
      : eventSource(source), eventType(type), warningSeconds(warning), pauseSeconds(pause) {}
  // Takes the seconds in the same order as the ads version, so they can be passed straight across.
  static constexpr OverlayMasterEvent InvokeCountdown(std::int32_t warning, std::int32_t pause) {
    return {EventSource::Countdown, EventType::Invoke, warning, pause};
  }
  friend constexpr bool operator==(const OverlayMasterEvent&, const OverlayMasterEvent&) = default;

  static const OverlayMasterEvent interstitialLoading, countdownBeforePause, countdownAfterPause, rewardedLoading,
      productPurchaseLoading;
};
inline constexpr OverlayMasterEvent OverlayMasterEvent::interstitialLoading{EventSource::Interstitial,
                                                                            EventType::Loading};
// This record and countdownAfterPause share the source and carry zero seconds; the event type
// alone separates them.
inline constexpr OverlayMasterEvent OverlayMasterEvent::countdownBeforePause{EventSource::Countdown,
                                                                             EventType::BeforePause};
inline constexpr OverlayMasterEvent OverlayMasterEvent::countdownAfterPause{EventSource::Countdown,
                                                                            EventType::AfterPause};
inline constexpr OverlayMasterEvent OverlayMasterEvent::rewardedLoading{EventSource::Rewarded, EventType::Loading};
inline constexpr OverlayMasterEvent OverlayMasterEvent::productPurchaseLoading{EventSource::ProductPurchase,
                                                                               EventType::Loading};

// Pause template: whether the game is paused, and by what.
struct PauseMasterEvent {
  // Fixed when the record is made, while the set beside it is live. A kept record can therefore
  // still say true after the last source has left its set.
  bool pauseValue;
  // The pause template's own live set, not a copy: a subscriber that keeps the record sees
  // later changes. Records are equal when they refer to the same set.
  std::shared_ptr<const std::set<EventSource>> pauseSources;

  // The record shares ownership, so the set stays alive as long as any record refers to it. The
  // pointer is to const: subscribers can read the sources but not change them through it.
  PauseMasterEvent(bool value, std::shared_ptr<const std::set<EventSource>> sources)
      : pauseValue(value), pauseSources(std::move(sources)) {}
  // Two sets with the same contents but separate storage make records unequal. Between records of
  // one pause template, which reuses its set, only pauseValue can differ.
  friend bool operator==(const PauseMasterEvent&, const PauseMasterEvent&) = default;
};

// Payments wrapper: purchase life cycle.
struct PaymentsMasterEvent {
  EventSource eventSource;
  EventType eventType;
  constexpr PaymentsMasterEvent(EventSource source, EventType type) : eventSource(source), eventType(type) {}
  friend constexpr bool operator==(const PaymentsMasterEvent&, const PaymentsMasterEvent&) = default;

  static const PaymentsMasterEvent invokeProductPurchase, productPurchaseBegin, productPurchaseClose,
      productPurchaseSuccess, productPurchaseError;
};
// Does not pause the game: the pause template reacts to Begin and Close of a purchase and to no
// other type.
inline constexpr PaymentsMasterEvent PaymentsMasterEvent::invokeProductPurchase{EventSource::ProductPurchase,
                                                                                EventType::Invoke};
inline constexpr PaymentsMasterEvent PaymentsMasterEvent::productPurchaseBegin{EventSource::ProductPurchase,
                                                                               EventType::Begin};
// Has to follow success and error alike, since it alone releases the purchase pause. In the order
// Begin, Error, Close the game is held from the first to the last, whereas for ads Error already
// releases.
inline constexpr PaymentsMasterEvent PaymentsMasterEvent::productPurchaseClose{EventSource::ProductPurchase,
                                                                               EventType::Close};
inline constexpr PaymentsMasterEvent PaymentsMasterEvent::productPurchaseSuccess{EventSource::ProductPurchase,
                                                                                 EventType::Success};
inline constexpr PaymentsMasterEvent PaymentsMasterEvent::productPurchaseError{EventSource::ProductPurchase,
                                                                               EventType::Error};

// Prefs wrapper: saved preferences were written.
struct PrefsMasterEvent {
  EventSource eventSource;
  EventType eventType;
  constexpr PrefsMasterEvent(EventSource source, EventType type) : eventSource(source), eventType(type) {}
  friend constexpr bool operator==(const PrefsMasterEvent&, const PrefsMasterEvent&) = default;

  // The one predefined record here; other pairs can be built with the constructor.
  static const PrefsMasterEvent writePrefsSuccess;
};
inline constexpr PrefsMasterEvent PrefsMasterEvent::writePrefsSuccess{EventSource::WritePrefs, EventType::Success};

// Facade: the SDK has finished construction.
struct RootMasterEvent {
  EventSource eventSource;
  EventType eventType;
  constexpr RootMasterEvent(EventSource source, EventType type) : eventSource(source), eventType(type) {}
  friend constexpr bool operator==(const RootMasterEvent&, const RootMasterEvent&) = default;

  static const RootMasterEvent constructorSuccess;
};
// Constructor is the event source here, and Success the outcome.
inline constexpr RootMasterEvent RootMasterEvent::constructorSuccess{EventSource::Constructor, EventType::Success};

// Time-scale module: the time scale the game asked for.
struct TimeMasterEvent {
  // The pause template stores this number and passes it to the engine unchanged.
  float scale;
  // Explicit, so a plain float is not taken for an event by accident.
  constexpr explicit TimeMasterEvent(float scale) : scale(scale) {}
  friend constexpr bool operator==(const TimeMasterEvent&, const TimeMasterEvent&) = default;
};

}  // namespace tarsa
