// IPaymentsCallbacks: the purchase life cycle as operations, for a game that prefers an object
// to callbacks. Nothing in the SDK implements or calls it.
#pragma once

#include <string>
#include <vector>

#include "IFetchData.h"

namespace tarsa {

class IPaymentsCallbacks {
 public:
  virtual ~IPaymentsCallbacks() = default;
  // The store reported its catalogue.
  virtual void OnFetchProducts(const ProductList& productsData) = 0;
  // The store reported the purchases, one product tag per purchase.
  virtual void OnFetchPayments(const std::vector<std::string>& paymentsData) = 0;
  // A fetch has finished.
  virtual void OnFetchSuccess() = 0;
  // A purchase dialog opened.
  virtual void OnPurchaseBegin() = 0;
  // The player paid.
  virtual void OnPurchaseSuccess() = 0;
  // The player closed the dialog without paying, or the store failed.
  virtual void OnPurchaseCancel() = 0;
};

}  // namespace tarsa
