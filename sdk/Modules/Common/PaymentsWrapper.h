// PaymentsWrapper: the rules around a real store, whatever the store.
//
// [SECTION] What it owns
//   - the catalogue and the purchases the store reports (from the provider's cache);
//   - the purchase flow over the bus: invokeProductPurchase, the overlay's "loading" answer,
//     productPurchaseBegin (pause), the store's outcome, productPurchaseClose;
//   - the consume bookkeeping: a purchase is delivered once, through the products template or
//     the caller's action, and counted under "consume-count-" + tag in the saved preferences.
// Inside the engine's development mode it simulates the store itself: every tag is a product
// priced 1000 "TRS", purchases are kept under "editor-payments-data" in the engine store, and
// resolving answers at once.
//
// [SECTION] Building a provider
// Two phases, like AdsWrapper: the prefetch asks the provider's cache (virtual calls) and logs
// in the provider's name, so it runs in Start, once the provider is complete:
//   auto provider = std::make_shared<MyStore>(ConstructionKey{}, bus, dispatcher, products, prefs);
//   provider->Start();
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CoreInterfaces/IEventAggregator.h"
#include "CoreInterfaces/IEventDispatcher.h"
#include "Interfaces/Payments/IPayments.h"
#include "Interfaces/Payments/IPaymentsConsume.h"
#include "Interfaces/Prefs/IPrefs.h"
#include "Modules/Common/PendingActions.h"
#include "Modules/Core/MasterEvents.h"
#include "Modules/Core/PlatformEvents.h"

namespace tarsa {

class IProductsTemplate;

class PaymentsWrapper : public IPayments,
                        public IPaymentsConsume,
                        public ISubscriber<PaymentsPlatformEvent>,
                        public ISubscriber<OverlayMasterEvent>,
                        public std::enable_shared_from_this<PaymentsWrapper> {
 public:
  static constexpr const char* consumeCountKey = "consume-count-";
  static constexpr const char* editorPaymentsKey = "editor-payments-data";

  ~PaymentsWrapper() override;
  PaymentsWrapper(const PaymentsWrapper&) = delete;
  PaymentsWrapper& operator=(const PaymentsWrapper&) = delete;

  // [SECTION] State: a second purchase request is never refused.
  bool IsProductsReady() const final { return true; }
  bool IsPurchaseVisible() const final { return false; }

  // [SECTION] Requests
  using IPayments::Fetch;
  void Fetch(bool consume) final;
  void Fetch(FetchSuccess onFetchSuccess) final;
  // `onError` is accepted and never called: a failed purchase is announced only as the
  // productPurchaseError master event.
  void Purchase(const std::string& productTag, Action onError) final;
  void Purchase(const std::string& productTag, Action onSuccess, Action onError) final;
  bool IsAlreadyPurchased(const std::string& productTag) const final;
  std::shared_ptr<IProductData> GetProductData(const std::string& productTag) const final;

  // [SECTION] Consume bookkeeping
  void ConsumeProductByTag(const std::string& productTag) final;
  void ConsumeProductByAction(const std::string& productTag, std::function<void()> onProductConsume) final;
  void ConsumePurchasesByTemplate() final;
  std::string GetConsumeKey(const std::string& productTag) const final;
  std::int32_t GetConsumeCount(const std::string& productTag) const final;
  void IncrementConsumeCount(const std::string& productTag, bool writePrefs) final;

  // [SECTION] Reports from the store and the overlay
  void OnEvent(const PaymentsPlatformEvent& eventToHandle) final;
  void OnEvent(const OverlayMasterEvent& eventToHandle) final;

  // Second construction phase: subscribes to PaymentsPlatformEvent, then OverlayMasterEvent,
  // then prefetches the catalogue and the purchases. Call once, on the finished provider.
  void Start();

 protected:
  struct ConstructionKey {
    explicit ConstructionKey() = default;
  };
  PaymentsWrapper(const std::shared_ptr<IEventAggregator>& eventAggregator,
                  std::shared_ptr<IEventDispatcher> eventDispatcher,
                  std::shared_ptr<IProductsTemplate> productsTemplate, std::shared_ptr<IPrefs> prefs);

  // [SECTION] The provider's operations. Server operations start a request and report later
  // with PaymentsPlatformEvent records; cache operations answer at once (empty when nothing is
  // known).
  virtual void InvokePurchaseExtern(const std::string& productTag) = 0;
  virtual void ResolveServerProductsExtern() = 0;
  virtual void ResolveServerPurchasesExtern() = 0;
  virtual ProductList ResolveCacheProductsExtern() = 0;
  virtual std::vector<std::string> ResolveCachePurchasesExtern() = 0;

  void LogMessage(std::string message) const;
  void LogWarning(std::string message) const;
  template <class T>
  void Publish(const T& record) const {
    if (auto bus = eventAggregator.lock()) bus->Publish(record);
  }

 private:
  // [SECTION] Platform layer
  void InvokePurchaseByPlatform();
  void ResolveServerPurchasesByPlatform();
  void ResolveServerProductsByPlatform();
  std::optional<ProductList> ResolveCacheProductsByPlatform();
  std::vector<std::string> ResolveCachePurchasesByPlatform();
  void AppendEditorPurchase(const std::string& productTag);
  std::vector<std::string> ReadEditorPurchases() const;

  static bool IsEditor();

  std::weak_ptr<IEventAggregator> eventAggregator;    // weak: the bus holds this module
  std::shared_ptr<IEventDispatcher> eventDispatcher;  // kept for providers; unused here
  std::shared_ptr<IProductsTemplate> productsTemplate;
  std::shared_ptr<IPrefs> prefs;
  std::optional<ProductList> productsData;
  std::vector<std::string> purchasesData;
  bool purchaseAction = false;
  Action onPurchaseSuccess;
  std::string purchaseProductTag;
  PendingActions pendingConsume;
  std::shared_ptr<IProductData> editorProduct;
  bool started_ = false;
};

}  // namespace tarsa
