// IPaymentsState: what the payments module can tell about itself right now.
#pragma once

namespace tarsa {

class IPaymentsState {
 public:
  virtual ~IPaymentsState() = default;
  // Products can be asked for and bought now.
  virtual bool IsProductsReady() const = 0;
  // A purchase dialog is on screen.
  virtual bool IsPurchaseVisible() const = 0;
};

}  // namespace tarsa
