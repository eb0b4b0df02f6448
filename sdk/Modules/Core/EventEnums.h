// What an event record is about (EventSource) and what happened (EventType). Handlers test the
// pair; Count is the number of real values and is never published.
#pragma once

#include <cstdint>

#include "CoreInterfaces/EnumNames.h"

namespace tarsa {

enum class EventSource : std::int32_t {
  Interstitial = 0,
  Rewarded = 1,
  ResolveProducts = 2,
  ResolvePurchases = 3,
  ProductPurchase = 4,
  ResolvePrefs = 5,
  WritePrefs = 6,
  Countdown = 7,
  Constructor = 8,
  Preroll = 9,
  ApplicationFocus = 10,
  ApplicationPause = 11,
  WebDocumentPause = 12,
  ExternalPause = 13,
  ScoreTable = 14,
  Count = 15,
};
TARSA_ENUM_NAMES(EventSource, Interstitial, Rewarded, ResolveProducts, ResolvePurchases, ProductPurchase, ResolvePrefs,
                 WritePrefs, Countdown, Constructor, Preroll, ApplicationFocus, ApplicationPause, WebDocumentPause,
                 ExternalPause, ScoreTable, Count)

enum class EventType : std::int32_t {
  Begin = 0,
  Close = 1,
  Success = 2,
  Invoke = 3,
  Message = 4,
  Warning = 5,
  Error = 6,
  Request = 7,
  Loading = 8,
  Interrupt = 9,
  Unconsumed = 10,
  BeforePause = 11,
  AfterPause = 12,
  Count = 13,
};
TARSA_ENUM_NAMES(EventType, Begin, Close, Success, Invoke, Message, Warning, Error, Request, Loading, Interrupt,
                 Unconsumed, BeforePause, AfterPause, Count)

}  // namespace tarsa
