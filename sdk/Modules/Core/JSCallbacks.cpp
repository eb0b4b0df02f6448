/*
 * Turns the named text messages of the page into typed records on the event bus. Nine of the
 * operations are one-line calls that hand their own name, the received value and a constant table
 * to Translate, which publishes the record of the matching row or throws. The two score table
 * operations use no table, because their payload is free text or nothing at all. Both routes fetch
 * the bus through Bus, so Initialize, which Create calls, has to come before the first message.
 */
#include "Modules/Core/JSCallbacks.h"

#include <engine/Engine.h>
#include <engine/Registry.h>

#include <stdexcept>

#include "CoreInterfaces/Errors.h"
#include "Modules/Core/PlatformEvents.h"
#include "Modules/Core/SharedEvents.h"

namespace tarsa {

// The strings are what a message is looked up by. A method can be renamed in C++ as long as its
// string stays as the page sends it.
void JSCallbacks::Register(engine::ComponentRegistry& registry) {
  registry.Register<JSCallbacks>("JSCallbacks")
      .Method("OnWebDocumentPause", &JSCallbacks::OnWebDocumentPause)
      .Method("OnExternalPause", &JSCallbacks::OnExternalPause)
      .Method("OnInterstitialEvent", &JSCallbacks::OnInterstitialEvent)
      .Method("OnRewardedEvent", &JSCallbacks::OnRewardedEvent)
      .Method("OnResolveProducts", &JSCallbacks::OnResolveProducts)
      .Method("OnResolvePurchases", &JSCallbacks::OnResolvePurchases)
      .Method("OnPurchaseEvent", &JSCallbacks::OnPurchaseEvent)
      .Method("OnResolveSaves", &JSCallbacks::OnResolveSaves)
      .Method("OnWriteSaves", &JSCallbacks::OnWriteSaves)
      .Method("OnResolveScoreTable", &JSCallbacks::OnResolveScoreTable)
      .Method("OnScoreTableError", &JSCallbacks::OnScoreTableError);
}

JSCallbacks& JSCallbacks::Create(engine::Engine& engine, std::shared_ptr<IEventAggregator> bus) {
  // The page reaches the component by named message, which goes through the registry.
  Register(engine::ComponentRegistry::Instance());
  engine::GameObject* object = engine.CreateObject("JSCallbacks");
  object->SetSurvivesSceneChange(true);
  JSCallbacks& callbacks = object->AddComponent<JSCallbacks>();
  // Done before the reference is handed out, so a caller of Create gets a component that already
  // has its bus; a null bus throws here.
  callbacks.Initialize(std::move(bus));
  return callbacks;
}

// Refuses null at set-up, so the error shows here and not at the page's first answer. The
// component shares ownership and keeps the bus alive as long as it holds the pointer; a second
// call replaces the bus.
void JSCallbacks::Initialize(std::shared_ptr<IEventAggregator> bus) {
  if (!bus) throw MissingObjectError("JSCallbacks needs an event bus.");
  eventAggregator = std::move(bus);
}

// The operation name serves the error text alone, which tells the maintainer which message came
// too early.
IEventAggregator& JSCallbacks::Bus(const char* operation) const {
  if (!eventAggregator)
    throw MissingObjectError(std::string("JSCallbacks received ") + operation + " before it was given the event bus.");
  return *eventAggregator;
}

// Scans the rows in order and stops at the first equal text; N is deduced from the table, so a new
// row needs no other change. For OnRewardedEvent with "Close", the rows "Begin" and "Success" are
// passed over and the third publishes rewardedClose. With "close" no row matches and the call
// throws.
template <class Record, std::size_t N>
void JSCallbacks::Translate(const char* operation, const EventValue& eventValue,
                            const std::pair<const char*, Record> (&table)[N]) {
  if (eventValue)
    for (const auto& [value, record] : table)
      if (*eventValue == value) {
        // The bus is fetched after a match, so an unknown value is reported as such even when the
        // bus has not been set.
        Bus(operation).Publish(record);
        return;
      }
  // A missing value and an empty one give the same text, such as "OnPurchaseEvent received unknown
  // eventValue: ."
  throw std::invalid_argument(std::string(operation) + " received unknown eventValue: " + eventValue.value_or("") +
                              ".");
}

namespace {

using Pause = std::pair<const char*, PauseSharedEvent>;
using Ads = std::pair<const char*, AdsPlatformEvent>;
using Payments = std::pair<const char*, PaymentsPlatformEvent>;
using Prefs = std::pair<const char*, PrefsPlatformEvent>;

// This table and the next differ in their source alone, which lets the pause template hold them as
// separate entries. If both send "True" and then the external one sends "False", WebDocumentPause
// is still in the set and the game stays paused.
constexpr Pause kWebDocumentPause[] = {{"True", {EventSource::WebDocumentPause, true}},
                                       {"False", {EventSource::WebDocumentPause, false}}};
constexpr Pause kExternalPause[] = {{"True", {EventSource::ExternalPause, true}},
                                    {"False", {EventSource::ExternalPause, false}}};
constexpr Ads kInterstitial[] = {{"Begin", AdsPlatformEvent::interstitialBegin},
                                 {"Close", AdsPlatformEvent::interstitialClose},
                                 {"Error", AdsPlatformEvent::interstitialError}};
// "Success" is accepted here but not in the interstitial table, where it would throw.
constexpr Ads kRewarded[] = {{"Begin", AdsPlatformEvent::rewardedBegin},
                             {"Success", AdsPlatformEvent::rewardedSuccess},
                             {"Close", AdsPlatformEvent::rewardedClose},
                             {"Error", AdsPlatformEvent::rewardedError}};
constexpr Payments kResolveProducts[] = {{"Success", PaymentsPlatformEvent::resolveProductsSuccess},
                                         {"Error", PaymentsPlatformEvent::resolveProductsError}};
constexpr Payments kResolvePurchases[] = {{"Success", PaymentsPlatformEvent::resolvePurchasesSuccess},
                                          {"Error", PaymentsPlatformEvent::resolvePurchasesError}};
// These are platform records. The pause template subscribes to the master payments records
// instead, so an answer here does not release a purchase pause directly.
constexpr Payments kPurchase[] = {{"Success", PaymentsPlatformEvent::productPurchaseSuccess},
                                  {"Error", PaymentsPlatformEvent::productPurchaseError}};
// The page's operations speak of saves, the records of prefs; these two tables are where the names
// meet.
constexpr Prefs kResolveSaves[] = {{"Success", PrefsPlatformEvent::resolvePrefsSuccess},
                                   {"Error", PrefsPlatformEvent::resolvePrefsError}};
constexpr Prefs kWriteSaves[] = {{"Success", PrefsPlatformEvent::writePrefsSuccess},
                                 {"Error", PrefsPlatformEvent::writePrefsError}};

}  // namespace

void JSCallbacks::OnWebDocumentPause(const EventValue& v) { Translate("OnWebDocumentPause", v, kWebDocumentPause); }
void JSCallbacks::OnExternalPause(const EventValue& v) { Translate("OnExternalPause", v, kExternalPause); }
void JSCallbacks::OnInterstitialEvent(const EventValue& v) { Translate("OnInterstitialEvent", v, kInterstitial); }
void JSCallbacks::OnRewardedEvent(const EventValue& v) { Translate("OnRewardedEvent", v, kRewarded); }
void JSCallbacks::OnResolveProducts(const EventValue& v) { Translate("OnResolveProducts", v, kResolveProducts); }
void JSCallbacks::OnResolvePurchases(const EventValue& v) { Translate("OnResolvePurchases", v, kResolvePurchases); }
void JSCallbacks::OnPurchaseEvent(const EventValue& v) { Translate("OnPurchaseEvent", v, kPurchase); }
void JSCallbacks::OnResolveSaves(const EventValue& v) { Translate("OnResolveSaves", v, kResolveSaves); }
void JSCallbacks::OnWriteSaves(const EventValue& v) { Translate("OnWriteSaves", v, kWriteSaves); }

// Unlike the table operations, this one rejects no value: any non-empty text counts as a result,
// even the word "Error".
void JSCallbacks::OnResolveScoreTable(const EventValue& v) {
  // Fetched before the value is looked at, so a missing bus is reported whatever the page sent.
  IEventAggregator& bus = Bus("OnResolveScoreTable");
  if (v && !v->empty())
    bus.Publish(SocialsPlatformEvent(EventSource::ScoreTable, EventType::Success, *v));
  else
    bus.Publish(SocialsPlatformEvent::scoreTableError);
}

// Publishes the same record as an empty table text, so subscribers cannot tell the two failures
// apart.
void JSCallbacks::OnScoreTableError() { Bus("OnScoreTableError").Publish(SocialsPlatformEvent::scoreTableError); }

}  // namespace tarsa
