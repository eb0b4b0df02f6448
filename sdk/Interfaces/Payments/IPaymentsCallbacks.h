// IPaymentsCallbacks: the purchase life cycle as operations, for a game that prefers an object
// to callbacks. Nothing in the SDK implements or calls it.
#pragma once

#include <string>
#include <vector>

#include "Interfaces/Payments/IFetchData.h"

namespace tarsa {

class IPaymentsCallbacks {
 public:
  virtual ~IPaymentsCallbacks() = default;
  virtual void OnFetchProducts(const ProductList& productsData) = 0;
  virtual void OnFetchPayments(const std::vector<std::string>& paymentsData) = 0;
  virtual void OnFetchSuccess() = 0;
  virtual void OnPurchaseBegin() = 0;
  virtual void OnPurchaseSuccess() = 0;
  virtual void OnPurchaseCancel() = 0;
};

}  // namespace tarsa
