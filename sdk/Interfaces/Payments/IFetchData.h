// IFetchData: what a fetch with a delegate hands the game once the store has reported its
// purchases: the catalogue, and the two ways to deliver a product.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "IProductData.h"

namespace tarsa {

// The store's catalogue.
using ProductList = std::vector<std::shared_ptr<IProductData>>;

class IFetchData {
 public:
  virtual ~IFetchData() = default;
  // The catalogue the store reported (empty when it reported none).
  virtual const ProductList& Products() const = 0;
  // Delivers every unconsumed purchase of the tag through the products template.
  virtual void ConsumeProduct(const std::string& productTag) = 0;
  // The same through the caller's action, once per unconsumed purchase.
  virtual void ConsumeProduct(const std::string& productTag, std::function<void()> onProductConsume) = 0;
};

}  // namespace tarsa
