// IProductData: one product of the store's catalogue with its price.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace tarsa {

class IProductData {
 public:
  virtual ~IProductData() = default;
  // The product's tag in the store.
  virtual const std::string& Tag() const = 0;
  // The price as a whole number.
  virtual std::int32_t PriceInteger() const = 0;
  // The price with its fraction.
  virtual float PriceSingle() const = 0;
  // The currency as the store writes it.
  virtual const std::string& Currency() const = 0;
  // "{price + addition} {currency}", with the whole-number price.
  virtual std::string GetFullPriceInteger(std::int32_t addition) const = 0;
  // The same with the fractional price in the default number format.
  virtual std::string GetFullPriceSingle(float addition) const = 0;
  // A copy under another tag, priced with the whole-number price.
  virtual std::shared_ptr<IProductData> WithTag(const std::string& productTag) const = 0;
};

}  // namespace tarsa
