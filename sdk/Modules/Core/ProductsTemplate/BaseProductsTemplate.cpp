#include "Modules/Core/ProductsTemplate/BaseProductsTemplate.h"

#include <functional>
#include <stdexcept>

#include "Modules/Core/SharedEvents.h"

namespace tarsa {

void BaseProductsTemplate::Initialize(std::shared_ptr<IEventAggregator> bus) { eventAggregator = std::move(bus); }

void BaseProductsTemplate::ConsumeProduct(const std::string& productTag) {
  const TemplateActions& actions = Actions();
  const auto entry = actions.find(productTag);
  if (entry == actions.end()) throw std::out_of_range("There is no (" + productTag + ") in products template.");
  // A copy, taken before anything else runs: the action, or a handler of the log line, may
  // remove or replace the entry, which would destroy the function while it runs.
  const std::function<void()> action = entry->second;
  if (eventAggregator)
    eventAggregator->Publish(
        LoggerSharedEvent::CreateMessage(this, "Invoking product (" + productTag + ") in products template."));
  // An entry without an action is logged and does nothing, like any absent callback.
  if (action) action();
}

}  // namespace tarsa
