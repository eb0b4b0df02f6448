// FetchData: the catalogue and the payments module's two ways of delivering a product, handed
// to a game's fetch delegate.
#pragma once

#include <memory>

#include "Interfaces/Payments/IFetchData.h"
#include "Interfaces/Payments/IPaymentsConsume.h"

namespace tarsa {

class FetchData final : public IFetchData {
 public:
  FetchData(std::shared_ptr<IPaymentsConsume> paymentsConsume, ProductList products)
      : paymentsConsume(std::move(paymentsConsume)), products(std::move(products)) {}

  const ProductList& Products() const override { return products; }
  void ConsumeProduct(const std::string& productTag) override { paymentsConsume->ConsumeProductByTag(productTag); }
  void ConsumeProduct(const std::string& productTag, std::function<void()> onProductConsume) override {
    paymentsConsume->ConsumeProductByAction(productTag, std::move(onProductConsume));
  }

 private:
  std::shared_ptr<IPaymentsConsume> paymentsConsume;
  ProductList products;
};

}  // namespace tarsa
