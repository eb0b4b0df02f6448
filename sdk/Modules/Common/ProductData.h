// ProductData: a product record of the catalogue (tag, whole-number and fractional price,
// currency).
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "Interfaces/Payments/IProductData.h"

namespace tarsa {

// A price text that is not a whole decimal number.
class PriceFormatError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

class ProductData final : public IProductData {
 public:
  // From a store's price text: absent or empty gives 0 and 0.0; otherwise the text must hold a
  // whole decimal number (PriceFormatError otherwise).
  ProductData(std::string tag, const std::optional<std::string>& priceText, std::string currency);
  ProductData(std::string tag, const char* priceText, std::string currency)
      : ProductData(std::move(tag), priceText ? std::optional<std::string>(priceText) : std::nullopt,
                    std::move(currency)) {}
  // PriceSingle is the same value as a float.
  ProductData(std::string tag, std::int32_t price, std::string currency);
  // PriceInteger is the price rounded to the nearest integer, halves to the even neighbour.
  // Throws std::overflow_error when that integer does not fit 32 bits.
  ProductData(std::string tag, float price, std::string currency);

  const std::string& Tag() const override { return tag_; }
  std::int32_t PriceInteger() const override { return priceInteger_; }
  float PriceSingle() const override { return priceSingle_; }
  const std::string& Currency() const override { return currency_; }
  std::string GetFullPriceInteger(std::int32_t addition) const override;
  std::string GetFullPriceSingle(float addition) const override;
  std::shared_ptr<IProductData> WithTag(const std::string& productTag) const override;

 private:
  std::string tag_;
  std::int32_t priceInteger_ = 0;
  float priceSingle_ = 0;
  std::string currency_;
};

}  // namespace tarsa
