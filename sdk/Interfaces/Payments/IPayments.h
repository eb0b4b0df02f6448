// IPayments: sells products (in-app purchases) and delivers them.
//
// A callback is a parameterless action that may be empty; it is called only when set.
// GetProductData answers null for a product the catalogue does not know.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "IFetchData.h"
#include "IPaymentsState.h"
#include "IProductData.h"

namespace tarsa {

using Action = std::function<void()>;
// Receives the result of a fetch.
using FetchSuccess = std::function<void(std::shared_ptr<IFetchData>)>;

class IPayments : public IPaymentsState {
 public:
  // Asks the store for its purchases; with `consume`, every product of the products template
  // is then delivered as often as it was bought and not yet delivered.
  virtual void Fetch(bool consume) = 0;
  // Asks the store for its purchases and hands the result to `onFetchSuccess`.
  virtual void Fetch(FetchSuccess onFetchSuccess) = 0;
  // Any callable taking the fetch data. Without it a lambda without captures would be as good
  // a match for Fetch(bool), through its function pointer, as for the delegate form.
  template <class F>
  requires(std::is_invocable_v<F&, std::shared_ptr<IFetchData>> &&
           !std::is_same_v<std::decay_t<F>, FetchSuccess>) void Fetch(F&& onFetchSuccess) {
    Fetch(FetchSuccess(std::forward<F>(onFetchSuccess)));
  }
  // Buys a product; it is delivered through the products template.
  virtual void Purchase(const std::string& productTag, Action onError) = 0;
  // Buys a product; it is delivered by calling `onSuccess`.
  virtual void Purchase(const std::string& productTag, Action onSuccess, Action onError) = 0;
  // Whether the last fetch found a purchase of `productTag` (delivered or not).
  virtual bool IsAlreadyPurchased(const std::string& productTag) const = 0;
  // The catalogue entry of `productTag`, or null when the catalogue does not know it (or has not been fetched).
  virtual std::shared_ptr<IProductData> GetProductData(const std::string& productTag) const = 0;
};

}  // namespace tarsa
