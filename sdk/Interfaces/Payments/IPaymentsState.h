// IPaymentsState: what the payments module can tell about itself right now.
#pragma once

namespace tarsa {

class IPaymentsState {
 public:
  virtual ~IPaymentsState() = default;
  virtual bool IsProductsReady() const = 0;
  virtual bool IsPurchaseVisible() const = 0;
};

}  // namespace tarsa
