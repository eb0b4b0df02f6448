// IPaymentsConsume: the delivery bookkeeping. A purchase is delivered ("consumed") once: the
// count of deliveries per product is kept in the saved preferences under GetConsumeKey.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace tarsa {

class IPaymentsConsume {
 public:
  virtual ~IPaymentsConsume() = default;
  virtual void ConsumeProductByTag(const std::string& productTag) = 0;
  virtual void ConsumeProductByAction(const std::string& productTag, std::function<void()> onProductConsume) = 0;
  virtual void ConsumePurchasesByTemplate() = 0;
  virtual std::string GetConsumeKey(const std::string& productTag) const = 0;
  virtual std::int32_t GetConsumeCount(const std::string& productTag) const = 0;
  virtual void IncrementConsumeCount(const std::string& productTag, bool writePrefs) = 0;
};

}  // namespace tarsa
