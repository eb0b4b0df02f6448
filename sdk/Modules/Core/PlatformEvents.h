// Platform events: a provider, the web callback bridge or a popup reports an outcome to the
// module that owns the service. Records compare by value; senders use the predefined instances.
#pragma once

#include <optional>
#include <string>

#include "Modules/Core/EventEnums.h"

namespace tarsa {

// Ads outcomes, handled by the ads wrapper.
struct AdsPlatformEvent {
  // Source and type together form the record's identity: the same EventType appears under several
  // sources, so a handler has to look at both fields.
  EventSource eventSource;
  EventType eventType;
  // Accepts whatever pair it is given, without checking that the source belongs to advertising.
  // Being constexpr, it lets the predefined records below be built at compile time.
  constexpr AdsPlatformEvent(EventSource source, EventType type) : eventSource(source), eventType(type) {}
  // Compares both fields, so a freshly built {Rewarded, Close} equals rewardedClose but not
  // interstitialClose. C++20 derives != from this operator as well.
  friend constexpr bool operator==(const AdsPlatformEvent&, const AdsPlatformEvent&) = default;

  // Declared const rather than constexpr because the struct is still incomplete inside its own
  // body; the definitions after the closing brace add constexpr.
  static const AdsPlatformEvent interstitialBegin, interstitialClose, interstitialError, rewardedBegin, rewardedSuccess,
      rewardedClose, rewardedError;
};
// The inline keyword lets many source files include this header while sharing one object. Constant
// initialisation means other static initialisers can read these records whatever the start-up
// order.
inline constexpr AdsPlatformEvent AdsPlatformEvent::interstitialBegin{EventSource::Interstitial, EventType::Begin};
inline constexpr AdsPlatformEvent AdsPlatformEvent::interstitialClose{EventSource::Interstitial, EventType::Close};
inline constexpr AdsPlatformEvent AdsPlatformEvent::interstitialError{EventSource::Interstitial, EventType::Error};
inline constexpr AdsPlatformEvent AdsPlatformEvent::rewardedBegin{EventSource::Rewarded, EventType::Begin};
// Success is a record apart from rewardedClose, and the interstitial set has no counterpart, so
// code handling both kinds cannot expect it for each.
inline constexpr AdsPlatformEvent AdsPlatformEvent::rewardedSuccess{EventSource::Rewarded, EventType::Success};
inline constexpr AdsPlatformEvent AdsPlatformEvent::rewardedClose{EventSource::Rewarded, EventType::Close};
inline constexpr AdsPlatformEvent AdsPlatformEvent::rewardedError{EventSource::Rewarded, EventType::Error};

// Store outcomes, handled by the payments wrapper.
struct PaymentsPlatformEvent {
  EventSource eventSource;
  EventType eventType;
  constexpr PaymentsPlatformEvent(EventSource source, EventType type) : eventSource(source), eventType(type) {}
  friend constexpr bool operator==(const PaymentsPlatformEvent&, const PaymentsPlatformEvent&) = default;

  // The two resolve operations are told apart by source alone: resolveProductsSuccess and
  // resolvePurchasesSuccess share a type yet compare unequal.
  static const PaymentsPlatformEvent resolveProductsSuccess, resolveProductsError, resolvePurchasesSuccess,
      resolvePurchasesError, productPurchaseSuccess, productPurchaseUnconsumed, productPurchaseError;
};
inline constexpr PaymentsPlatformEvent PaymentsPlatformEvent::resolveProductsSuccess{EventSource::ResolveProducts,
                                                                                     EventType::Success};
inline constexpr PaymentsPlatformEvent PaymentsPlatformEvent::resolveProductsError{EventSource::ResolveProducts,
                                                                                   EventType::Error};
inline constexpr PaymentsPlatformEvent PaymentsPlatformEvent::resolvePurchasesSuccess{EventSource::ResolvePurchases,
                                                                                      EventType::Success};
inline constexpr PaymentsPlatformEvent PaymentsPlatformEvent::resolvePurchasesError{EventSource::ResolvePurchases,
                                                                                    EventType::Error};
inline constexpr PaymentsPlatformEvent PaymentsPlatformEvent::productPurchaseSuccess{EventSource::ProductPurchase,
                                                                                     EventType::Success};
// A third purchase outcome, equal to neither productPurchaseSuccess nor productPurchaseError; a
// handler that tests just those two would let it pass unnoticed.
inline constexpr PaymentsPlatformEvent PaymentsPlatformEvent::productPurchaseUnconsumed{EventSource::ProductPurchase,
                                                                                        EventType::Unconsumed};
inline constexpr PaymentsPlatformEvent PaymentsPlatformEvent::productPurchaseError{EventSource::ProductPurchase,
                                                                                   EventType::Error};

// Remote-save outcomes, handled by the prefs wrapper.
struct PrefsPlatformEvent {
  EventSource eventSource;
  EventType eventType;
  constexpr PrefsPlatformEvent(EventSource source, EventType type) : eventSource(source), eventType(type) {}
  friend constexpr bool operator==(const PrefsPlatformEvent&, const PrefsPlatformEvent&) = default;

  // Reading and writing each have a success and an error, so a failed write is never mistaken for
  // a failed read.
  static const PrefsPlatformEvent resolvePrefsSuccess, resolvePrefsError, writePrefsSuccess, writePrefsError;
};
inline constexpr PrefsPlatformEvent PrefsPlatformEvent::resolvePrefsSuccess{EventSource::ResolvePrefs,
                                                                            EventType::Success};
inline constexpr PrefsPlatformEvent PrefsPlatformEvent::resolvePrefsError{EventSource::ResolvePrefs, EventType::Error};
inline constexpr PrefsPlatformEvent PrefsPlatformEvent::writePrefsSuccess{EventSource::WritePrefs, EventType::Success};
inline constexpr PrefsPlatformEvent PrefsPlatformEvent::writePrefsError{EventSource::WritePrefs, EventType::Error};

// Socials outcomes, handled by the socials wrapper; the bridge carries the score table text.
struct SocialsPlatformEvent {
  EventSource eventSource;
  EventType eventType;
  // Absent and empty are different states: a record holding "" does not equal one holding no
  // value.
  std::optional<std::string> eventValue;  // absent unless the sender has a text to carry

  // Leaves eventValue without a value, which gives the same record as passing std::nullopt to the
  // constructor below.
  SocialsPlatformEvent(EventSource source, EventType type) : eventSource(source), eventType(type) {}
  // Takes the text by value and moves it into the field, so a caller handing over a temporary
  // avoids copying a long string.
  SocialsPlatformEvent(EventSource source, EventType type, std::optional<std::string> value)
      : eventSource(source), eventType(type), eventValue(std::move(value)) {}
  // The text takes part in the comparison: {ScoreTable, Error} carrying a message does not equal
  // scoreTableError, which has none. Test eventSource and eventType directly when the text should
  // not matter.
  friend bool operator==(const SocialsPlatformEvent&, const SocialsPlatformEvent&) = default;

  static const SocialsPlatformEvent scoreTableError;
};
// Const and not constexpr, since the constructor it uses is not constexpr. A sender with a text to
// carry builds its own record instead of using this one.
inline const SocialsPlatformEvent SocialsPlatformEvent::scoreTableError{EventSource::ScoreTable, EventType::Error};

}  // namespace tarsa
