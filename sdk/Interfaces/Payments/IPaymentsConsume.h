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
  // Delivers every purchase of `productTag` not yet delivered, through the products template, then saves the counts.
  // Throws MissingObjectError when no products template is known.
  virtual void ConsumeProductByTag(const std::string& productTag) = 0;
  // The same through `onProductConsume`, once per purchase not yet delivered.
  virtual void ConsumeProductByAction(const std::string& productTag, std::function<void()> onProductConsume) = 0;
  // ConsumeProductByTag for every product the products template lists.
  virtual void ConsumePurchasesByTemplate() = 0;
  // The preferences key of the delivery count of `productTag` ("consume-count-" and the tag).
  virtual std::string GetConsumeKey(const std::string& productTag) const = 0;
  // How often `productTag` has been delivered.
  virtual std::int32_t GetConsumeCount(const std::string& productTag) const = 0;
  // Counts one more delivery; `writePrefs` writes the preferences at once (an important write).
  virtual void IncrementConsumeCount(const std::string& productTag, bool writePrefs) = 0;
};

}  // namespace tarsa
