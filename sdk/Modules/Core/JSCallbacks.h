// JSCallbacks: where the hosting web page's answers enter the SDK.
//
// A component on the scene object "JSCallbacks", which survives scene changes. The page calls
// its operations by name with at most one text; each call publishes exactly one record on the
// bus, delivered before the call returns. Values are compared exactly (case-sensitive): any
// other text, or none, publishes nothing and throws std::invalid_argument
// "<operation> received unknown eventValue: <value>." back to the caller.
//
// [SECTION] Operations and values
//   OnWebDocumentPause, OnExternalPause   "True" / "False"      PauseSharedEvent
//   OnInterstitialEvent                   "Begin" "Close" "Error"            AdsPlatformEvent
//   OnRewardedEvent                       "Begin" "Success" "Close" "Error"  AdsPlatformEvent
//   OnResolveProducts, OnResolvePurchases, OnPurchaseEvent   "Success" "Error"  PaymentsPlatformEvent
//   OnResolveSaves, OnWriteSaves          "Success" "Error"    PrefsPlatformEvent
//   OnResolveScoreTable                   the table text (none or empty: the error record)
//   OnScoreTableError                     no argument          SocialsPlatformEvent.scoreTableError
#pragma once

#include <engine/Component.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "CoreInterfaces/IEventAggregator.h"

namespace engine {
class ComponentRegistry;
class Engine;
}  // namespace engine

namespace tarsa {

class JSCallbacks final : public engine::Component {
 public:
  // A value the page may leave out.
  using EventValue = std::optional<std::string>;

  // Creates the object "JSCallbacks" in `engine`, marks it to survive scene changes and
  // attaches an initialised component.
  static JSCallbacks& Create(engine::Engine& engine, std::shared_ptr<IEventAggregator> eventAggregator);
  // Registers the type and its operations, which named messages call (Create does it).
  static void Register(engine::ComponentRegistry& registry);

  // Gives the component the bus; must run before the page's first call.
  void Initialize(std::shared_ptr<IEventAggregator> eventAggregator);

  void OnWebDocumentPause(const EventValue& eventValue);
  void OnExternalPause(const EventValue& eventValue);
  void OnInterstitialEvent(const EventValue& eventValue);
  void OnRewardedEvent(const EventValue& eventValue);
  void OnResolveProducts(const EventValue& eventValue);
  void OnResolvePurchases(const EventValue& eventValue);
  void OnPurchaseEvent(const EventValue& eventValue);
  void OnResolveSaves(const EventValue& eventValue);
  void OnWriteSaves(const EventValue& eventValue);
  // Passes the leaderboard text on unchanged in a Success record of source ScoreTable.
  void OnResolveScoreTable(const EventValue& eventValue);
  void OnScoreTableError();

 private:
  template <class Record, std::size_t N>
  void Translate(const char* operation, const EventValue& eventValue, const std::pair<const char*, Record> (&table)[N]);
  IEventAggregator& Bus(const char* operation) const;

  std::shared_ptr<IEventAggregator> eventAggregator;
};

}  // namespace tarsa
