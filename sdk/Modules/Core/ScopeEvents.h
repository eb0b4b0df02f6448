// Scope events: a request inside one service, from a part of the service to its owner.
#pragma once

#include "Modules/Core/EventEnums.h"

namespace tarsa {

// Interstitial countdown to the overlay.
struct OverlayScopeEvent {
  EventSource eventSource;
  EventType eventType;
  constexpr OverlayScopeEvent(EventSource source, EventType type) : eventSource(source), eventType(type) {}
  friend constexpr bool operator==(const OverlayScopeEvent&, const OverlayScopeEvent&) = default;

  static const OverlayScopeEvent invokeInterstitial, countdownBeforePause;
};
inline constexpr OverlayScopeEvent OverlayScopeEvent::invokeInterstitial{EventSource::Interstitial, EventType::Invoke};
inline constexpr OverlayScopeEvent OverlayScopeEvent::countdownBeforePause{EventSource::Countdown,
                                                                           EventType::BeforePause};

// Prefs container to the prefs wrapper.
struct PrefsScopeEvent {
  EventSource eventSource;
  EventType eventType;
  constexpr PrefsScopeEvent(EventSource source, EventType type) : eventSource(source), eventType(type) {}
  friend constexpr bool operator==(const PrefsScopeEvent&, const PrefsScopeEvent&) = default;

  static const PrefsScopeEvent writePrefsRequest;
};
inline constexpr PrefsScopeEvent PrefsScopeEvent::writePrefsRequest{EventSource::WritePrefs, EventType::Request};

}  // namespace tarsa
