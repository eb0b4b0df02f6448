// DecoyPayments: the stand-by payments provider. Nothing is bought and nothing is published but
// log lines; no callback is ever called, so a game waiting for a fetch waits for ever.
#pragma once

#include <memory>

#include "CoreInterfaces/IEventAggregator.h"
#include "Interfaces/Payments/IPayments.h"

namespace tarsa {

class DecoyPayments final : public IPayments {
 public:
  explicit DecoyPayments(const std::shared_ptr<IEventAggregator>& eventAggregator);

  bool IsProductsReady() const override { return isProductsReady; }
  bool IsPurchaseVisible() const override { return isPurchaseVisible; }

  using IPayments::Fetch;
  void Fetch(bool consume) override;
  void Fetch(FetchSuccess onFetchSuccess) override;
  void Purchase(const std::string& productTag, Action onError) override;
  void Purchase(const std::string& productTag, Action onSuccess, Action onError) override;
  bool IsAlreadyPurchased(const std::string&) const override { return false; }
  // A product of that tag with prices 0 and an empty currency.
  std::shared_ptr<IProductData> GetProductData(const std::string& productTag) const override;

 private:
  void Log(std::string message) const;

  std::weak_ptr<IEventAggregator> eventAggregator;
  bool isProductsReady = false;
  bool isPurchaseVisible = false;
};

}  // namespace tarsa
