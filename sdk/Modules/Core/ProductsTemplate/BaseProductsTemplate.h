// BaseProductsTemplate: the products template a game derives from to say what its products do. A
// game's template returns its own filled table from Actions; ConsumeProduct and its log line are
// fixed here.
#pragma once

#include <memory>

#include "CoreInterfaces/IEventAggregator.h"
#include "Modules/Core/ProductsTemplate/IProductsTemplate.h"

namespace tarsa {

class BaseProductsTemplate : public IProductsTemplate {
 public:
  // Logs "Invoking product (" + tag + ") in products template." and runs the action (see IProductsTemplate).
  void ConsumeProduct(const std::string& productTag) final;
  const TemplateActions& Actions() const override = 0;

  // Keeps the bus for the log lines; called once by the module factory.
  void Initialize(std::shared_ptr<IEventAggregator> eventAggregator);

 protected:
  BaseProductsTemplate() = default;

 private:
  std::shared_ptr<IEventAggregator> eventAggregator;  // absent until Initialize
};

}  // namespace tarsa
