/*
 * Holds a product's tag, currency and price, the price both as a whole number and as a float. Each
 * constructor derives one form from the other, or both from the store's text, and the formatting
 * methods join an adjusted price with the currency.
 */
#include "Modules/Common/ProductData.h"

#include <engine/NumberText.h>

#include <charconv>
#include <cmath>
#include <limits>

namespace tarsa {
namespace {

// Returns a view into the caller's text, so that text must outlive the result.
std::string_view Trim(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

std::int32_t ParseWholePrice(const std::string& text) {
  std::string_view digits = Trim(text);
  // from_chars accepts a minus sign but no plus, so " +1000 " is trimmed, loses its plus and gives
  // 1000.
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  std::int32_t value = 0;
  const char* end = digits.data() + digits.size();
  auto [ptr, ec] = std::from_chars(digits.data(), end, value);
  // The whole text must be used up: "12.5" stops at the point and is refused, and "3000000000"
  // fails as out of range.
  if (digits.empty() || ec != std::errc{} || ptr != end)
    throw PriceFormatError("The price text (" + text + ") is not a whole number.");
  return value;
}

}  // namespace

ProductData::ProductData(std::string tag, const std::optional<std::string>& priceText, std::string currency)
    : tag_(std::move(tag)), currency_(std::move(currency)) {
  if (!priceText || priceText->empty()) return;
  priceInteger_ = ParseWholePrice(*priceText);
  // A float holds whole numbers exactly only up to 16777216, so 16777217 becomes 16777216 here
  // while priceInteger_ keeps it.
  priceSingle_ = static_cast<float>(priceInteger_);
}

ProductData::ProductData(std::string tag, std::int32_t price, std::string currency)
    : tag_(std::move(tag)),
      priceInteger_(price),
      priceSingle_(static_cast<float>(price)),
      currency_(std::move(currency)) {}

ProductData::ProductData(std::string tag, float price, std::string currency)
    : tag_(std::move(tag)), priceSingle_(price), currency_(std::move(currency)) {
  // nearbyint in the default rounding mode rounds halves to the even neighbour.
  const double rounded = std::nearbyint(static_cast<double>(price));
  // Written as a negated range test so that NaN, which fails both comparisons, is refused too. It
  // must precede the cast, which is undefined for values out of range.
  if (!(rounded >= std::numeric_limits<std::int32_t>::min() && rounded <= std::numeric_limits<std::int32_t>::max()))
    throw std::overflow_error("The price of (" + tag_ + ") does not fit a whole-number price.");
  priceInteger_ = static_cast<std::int32_t>(rounded);
}

std::string ProductData::GetFullPriceInteger(std::int32_t addition) const {
  // Added in 64 bits so the sum cannot overflow: 2147483647 plus 1 gives 2147483648.
  return std::to_string(static_cast<std::int64_t>(priceInteger_) + addition) + " " + currency_;
}

std::string ProductData::GetFullPriceSingle(float addition) const {
  return engine::DecimalText(priceSingle_ + addition) + " " + currency_;
}

std::shared_ptr<IProductData> ProductData::WithTag(const std::string& productTag) const {
  return std::make_shared<ProductData>(productTag, priceInteger_, currency_);
}

}  // namespace tarsa
