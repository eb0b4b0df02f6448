// DefaultProductsTemplate: the products template used when the game ships none. Its table is empty,
// so every ConsumeProduct fails with "There is no (" + tag + ") in products template.".
#pragma once

#include "Modules/Core/ProductsTemplate/BaseProductsTemplate.h"

namespace tarsa {

class DefaultProductsTemplate : public BaseProductsTemplate {
 public:
  DefaultProductsTemplate() = default;
  const TemplateActions& Actions() const override { return actions; }

 private:
  const TemplateActions actions{};  // created empty, never filled
};

}  // namespace tarsa
