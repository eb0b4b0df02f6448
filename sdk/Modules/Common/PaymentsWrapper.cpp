/*
 * Keeps track of what a player has bought and delivers each purchase once, by comparing the list
 * of owned tags with a per-tag counter kept in the preferences. A purchase is first announced on
 * the bus, handed to the provider when the overlay answers with its loading record, and finished
 * when the provider's report reaches OnEvent. Fetches and template deliveries are queued in
 * pendingConsume and run after a purchases report has refreshed the list. In the editor, a list in
 * the engine's store and self-published reports stand in for the provider. Start must come before
 * any request, because the reports arrive through its subscriptions.
 */
#include "Modules/Common/PaymentsWrapper.h"

#include <engine/Echo.h>
#include <engine/Engine.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "CoreInterfaces/Errors.h"
#include "CoreInterfaces/InsideEditor.h"
#include "Modules/Common/FetchData.h"
#include "Modules/Common/ProductData.h"
#include "Modules/Common/SerializationTools.h"
#include "Modules/Core/ProductsTemplate/IProductsTemplate.h"
#include "Modules/Core/SharedEvents.h"

namespace tarsa {

PaymentsWrapper::PaymentsWrapper(const std::shared_ptr<IEventAggregator>& eventAggregator,
                                 std::shared_ptr<IEventDispatcher> eventDispatcher,
                                 std::shared_ptr<IProductsTemplate> productsTemplate, std::shared_ptr<IPrefs> prefs)
    : eventAggregator(eventAggregator),
      eventDispatcher(std::move(eventDispatcher)),
      productsTemplate(std::move(productsTemplate)),
      prefs(std::move(prefs)),
      editorProduct(std::make_shared<ProductData>("editorProduct", "1000", "TRS")) {
  // Tests the parameter, which hides the weak member of the same name. The next check needs
  // `this->` because the `prefs` parameter has already been moved from and would read as null.
  if (!eventAggregator) throw MissingObjectError("PaymentsWrapper needs an event bus.");
  if (!this->prefs) throw MissingObjectError("PaymentsWrapper needs the preferences module.");
}

PaymentsWrapper::~PaymentsWrapper() {
  // An object that was never started has no subscriptions to remove.
  if (!started_) return;
  if (auto bus = eventAggregator.lock()) {
    bus->Unsubscribe<PaymentsPlatformEvent>(*this);
    bus->Unsubscribe<OverlayMasterEvent>(*this);
  }
}

void PaymentsWrapper::Start() {
  if (started_) return;
  auto bus = eventAggregator.lock();
  if (!bus) throw MissingObjectError("PaymentsWrapper's event bus is gone.");
  // Throws when no shared pointer owns the object. started_ is set only afterwards, so a failed
  // call leaves the module able to start later.
  std::shared_ptr<PaymentsWrapper> self = shared_from_this();
  started_ = true;
  bus->Subscribe<PaymentsPlatformEvent>(self);
  bus->Subscribe<OverlayMasterEvent>(self);
  LogMessage("Payments prefetch called.");
  // Fills both lists from the cache, so ownership and product lookups have data before any server
  // report. In the editor the catalogue stays empty here.
  productsData = ResolveCacheProductsByPlatform();
  purchasesData = ResolveCachePurchasesByPlatform();
}

// [SECTION] Helpers

bool PaymentsWrapper::IsEditor() { return InsideEditor(); }

void PaymentsWrapper::LogMessage(std::string message) const {
  Publish(LoggerSharedEvent::CreateMessage(this, std::move(message)));
}

void PaymentsWrapper::LogWarning(std::string message) const {
  Publish(LoggerSharedEvent::CreateWarning(this, std::move(message)));
}

// [SECTION] Platform layer

void PaymentsWrapper::InvokePurchaseByPlatform() { Publish(PaymentsMasterEvent::invokeProductPurchase); }

void PaymentsWrapper::ResolveServerPurchasesByPlatform() {
  // The editor publishes the success report a provider would send, so the reload and the queued
  // deliveries in OnEvent run through the same path.
  if (IsEditor())
    Publish(PaymentsPlatformEvent::resolvePurchasesSuccess);
  else
    ResolveServerPurchasesExtern();
}

void PaymentsWrapper::ResolveServerProductsByPlatform() {
  if (IsEditor())
    Publish(PaymentsPlatformEvent::resolveProductsSuccess);
  else
    ResolveServerProductsExtern();
}

std::optional<ProductList> PaymentsWrapper::ResolveCacheProductsByPlatform() {
  if (IsEditor()) return std::nullopt;
  return ResolveCacheProductsExtern();
}

std::vector<std::string> PaymentsWrapper::ResolveCachePurchasesByPlatform() {
  if (IsEditor()) return ReadEditorPurchases();
  return ResolveCachePurchasesExtern();
}

// Through the record decoder: a missing or empty text is no purchases, and so is one that is
// not a list (with the decoder's log line). An entry that is not a product tag is skipped with
// a warning; the others stay, and the next purchase writes them back without it.
std::vector<std::string> PaymentsWrapper::ReadEditorPurchases() const {
  const std::string text = engine::Engine::Current().Store().GetString(editorPaymentsKey, "");
  std::vector<std::string> tags;
  for (const nlohmann::json& entry : SerializationTools::DecodeJSON<std::vector<nlohmann::json>>(text)) {
    if (entry.is_string())
      tags.push_back(entry.get<std::string>());
    else
      LogWarning("Stored editor purchase " + engine::EchoJson(entry) + " is not a product tag; skipped.");
  }
  return tags;
}

// Adds the tag even when it is already listed, because each entry counts as one purchase: buying
// "gems" twice must leave two entries for ConsumeProductByAction to count.
void PaymentsWrapper::AppendEditorPurchase(const std::string& productTag) {
  std::vector<std::string> tags = ReadEditorPurchases();
  tags.push_back(productTag);
  engine::Engine::Current().Store().SetString(editorPaymentsKey, SerializationTools::EncodeJSON(tags));
}

// [SECTION] Requests

void PaymentsWrapper::Fetch(bool consume) {
  LogMessage(std::string("Fetch with consume ") + (consume ? "True" : "False") + " is called.");
  if (consume) pendingConsume.Subscribe([this] { ConsumePurchasesByTemplate(); });
  ResolveServerPurchasesByPlatform();
}

void PaymentsWrapper::Fetch(FetchSuccess onFetchSuccess) {
  LogMessage("Fetch with delegate is called.");
  // Queued before the request goes out, so the action is in place however soon the report arrives.
  // The catalogue is read when the action runs, not when Fetch is called.
  pendingConsume.Subscribe([this, onFetchSuccess = std::move(onFetchSuccess)] {
    // The record holds a strong pointer to this module, so a delegate that keeps it also keeps the
    // module alive.
    auto fetched = std::make_shared<FetchData>(std::static_pointer_cast<IPaymentsConsume>(shared_from_this()),
                                               productsData.value_or(ProductList{}));
    if (onFetchSuccess) onFetchSuccess(std::move(fetched));
  });
  ResolveServerPurchasesByPlatform();
}

void PaymentsWrapper::Purchase(const std::string& productTag, Action /*onError*/) {
  LogMessage("Purchase of " + productTag + " is called.");
  // Selects delivery through the template in OnEvent and drops the callback of an earlier
  // purchase. The tag must be stored before the announcement, since the overlay's answer and the
  // provider's report both read it from the member.
  purchaseAction = false;
  onPurchaseSuccess = nullptr;
  purchaseProductTag = productTag;
  InvokePurchaseByPlatform();
}

void PaymentsWrapper::Purchase(const std::string& productTag, Action onSuccess, Action /*onError*/) {
  LogMessage("Purchase of " + productTag + " is called.");
  purchaseAction = true;
  onPurchaseSuccess = std::move(onSuccess);
  purchaseProductTag = productTag;
  InvokePurchaseByPlatform();
}

// Stays true after delivery, because consuming raises a counter and leaves this list alone.
bool PaymentsWrapper::IsAlreadyPurchased(const std::string& productTag) const {
  return std::find(purchasesData.begin(), purchasesData.end(), productTag) != purchasesData.end();
}

std::shared_ptr<IProductData> PaymentsWrapper::GetProductData(const std::string& productTag) const {
  // Any tag yields a product in the editor, so null can occur only outside it: before a catalogue
  // is loaded, or for a tag it does not contain.
  if (IsEditor()) return editorProduct->WithTag(productTag);
  if (!productsData) return nullptr;
  for (const auto& product : *productsData)
    if (product && product->Tag() == productTag) return product;
  return nullptr;
}

// [SECTION] Consume bookkeeping

std::string PaymentsWrapper::GetConsumeKey(const std::string& productTag) const { return consumeCountKey + productTag; }

std::int32_t PaymentsWrapper::GetConsumeCount(const std::string& productTag) const {
  return prefs->GetInt(GetConsumeKey(productTag), 0);
}

void PaymentsWrapper::IncrementConsumeCount(const std::string& productTag, bool writePrefs) {
  const std::int32_t count = GetConsumeCount(productTag) + 1;
  prefs->SetInt(GetConsumeKey(productTag), count, writePrefs);
  LogMessage("Product (" + productTag + ") consume set to " + std::to_string(count) + " times.");
}

void PaymentsWrapper::ConsumeProductByAction(const std::string& productTag, std::function<void()> onProductConsume) {
  const std::int32_t consumed = GetConsumeCount(productTag);
  const auto purchased = static_cast<std::int64_t>(std::count(purchasesData.begin(), purchasesData.end(), productTag));
  // Purchases minus deliveries: three "gems" entries and a counter of 1 give two calls, leaving
  // the counter at 3. The result is negative when the counter is ahead of a list not yet
  // refreshed, and then the loop delivers nothing.
  const std::int64_t notConsumed = purchased - consumed;
  if (notConsumed == 0) {
    LogMessage("Products (" + productTag + ") are already consumed.");
    return;
  }
  LogMessage("Product (" + productTag + ") not consumed " + std::to_string(notConsumed) + " times.");
  for (std::int64_t i = 0; i < notConsumed; ++i) {
    LogMessage("Consuming product (" + productTag + ").");
    if (!onProductConsume)
      throw MissingObjectError("Consuming product (" + productTag + ") needs an action to deliver it.");
    onProductConsume();
    // Counted only after the action returns, so a piece whose action throws is still owed.
    IncrementConsumeCount(productTag, false);
  }
  // One write for the whole batch.
  prefs->Save();
}

void PaymentsWrapper::ConsumeProductByTag(const std::string& productTag) {
  // The template is checked inside the action, so a missing one throws only when there is
  // something to deliver.
  ConsumeProductByAction(productTag, [templ = productsTemplate, productTag] {
    if (!templ) throw MissingObjectError("PaymentsWrapper has no products template for (" + productTag + ").");
    templ->ConsumeProduct(productTag);
  });
}

void PaymentsWrapper::ConsumePurchasesByTemplate() {
  if (!productsTemplate) throw MissingObjectError("PaymentsWrapper has no products template.");
  // A copy of the tags: an action may change the template's table while it is delivered.
  std::vector<std::string> tags;
  for (const auto& [tag, action] : productsTemplate->Actions()) tags.push_back(tag);
  // Purchased tags without an entry in the template's table are not touched and stay unconsumed.
  for (const auto& tag : tags) ConsumeProductByTag(tag);
}

// [SECTION] Reports

void PaymentsWrapper::OnEvent(const PaymentsPlatformEvent& e) {
  const std::string& tag = purchaseProductTag;
  if (e.eventSource == EventSource::ResolveProducts && e.eventType == EventType::Success) {
    LogMessage("Resolve products success.");
    productsData = ResolveCacheProductsByPlatform();
  } else if (e.eventSource == EventSource::ResolvePurchases && e.eventType == EventType::Success) {
    LogMessage("Resolve purchases success.");
    // The list must be replaced before the queue runs, since the queued deliveries count its
    // entries.
    purchasesData = ResolveCachePurchasesByPlatform();
    pendingConsume.Invoke();
  } else if (e.eventSource == EventSource::ProductPurchase && e.eventType == EventType::Success) {
    LogMessage("Product " + tag + " purchase success.");
    Publish(PaymentsMasterEvent::productPurchaseSuccess);
    Publish(PaymentsMasterEvent::productPurchaseClose);
    // Stored before the purchases are resolved again below, so the reloaded list already contains
    // this purchase and the delivery finds it.
    if (IsEditor()) AppendEditorPurchase(tag);
    if (!purchaseAction) {
      LogMessage("Product " + tag + " consume by template.");
      // The tag is read when the store has confirmed, like the purchase it belongs to.
      pendingConsume.Subscribe([this] { ConsumeProductByTag(purchaseProductTag); });
      ResolveServerPurchasesByPlatform();
    } else {
      LogMessage("Product " + tag + " consume by action.");
      const std::string delivered = tag;  // the callback may start another purchase
      // A copy, because a purchase started inside the callback replaces the member while it is
      // still running.
      Action success = onPurchaseSuccess;
      if (success) success();
      // The list is not reloaded on this path, so the counter may run one ahead until the next
      // purchases report.
      IncrementConsumeCount(delivered, true);
    }
  } else if (e.eventSource == EventSource::ProductPurchase && e.eventType == EventType::Unconsumed) {
    // Neither delivers nor counts the product, so a later fetch finds it still owed.
    LogMessage("Product " + tag + " purchase success (without consume).");
    Publish(PaymentsMasterEvent::productPurchaseSuccess);
    Publish(PaymentsMasterEvent::productPurchaseClose);
    if (IsEditor()) AppendEditorPurchase(tag);
  } else if (e.eventSource == EventSource::ProductPurchase && e.eventType == EventType::Error) {
    LogWarning("Product " + tag + " purchase error.");
    Publish(PaymentsMasterEvent::productPurchaseError);
    Publish(PaymentsMasterEvent::productPurchaseClose);
  }
}

void PaymentsWrapper::OnEvent(const OverlayMasterEvent& e) {
  // The provider is asked only once the overlay reports loading for a purchase; its other records
  // are ignored.
  if (e.eventSource != EventSource::ProductPurchase || e.eventType != EventType::Loading) return;
  Publish(PaymentsMasterEvent::productPurchaseBegin);
  // In the editor the overlay's purchase popup plays the store.
  if (!IsEditor()) InvokePurchaseExtern(purchaseProductTag);
}

}  // namespace tarsa
