// The store's answers in their raw form, for store providers to fill: a product with its price
// text, and a purchase.
#pragma once

#include <string>

namespace tarsa {

// Matches the price-text constructor of ProductData.
struct ResolveProductData {
  // The product's tag in the store.
  std::string productTag;
  // The price as the store wrote it.
  std::string priceValue;
  // The currency as the store wrote it.
  std::string priceCurrency;
};

// A purchase as the store reports it.
struct ResolvePurchasesData {
  // The tag of the product bought.
  std::string productTag;
};

}  // namespace tarsa
