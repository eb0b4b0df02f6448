// The store's answers in their raw form, for store providers to fill: a product with its price
// text, and a purchase.
#pragma once

#include <string>

namespace tarsa {

// Matches the price-text constructor of ProductData.
struct ResolveProductData {
  std::string productTag;
  std::string priceValue;
  std::string priceCurrency;
};

struct ResolvePurchasesData {
  std::string productTag;
};

}  // namespace tarsa
