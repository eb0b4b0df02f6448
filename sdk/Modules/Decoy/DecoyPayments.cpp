/*
 * Logs fetch and purchase requests and drops their callbacks, leaving the ready and visible flags
 * false. Product data is made up on request from the tag alone.
 */
#include "Modules/Decoy/DecoyPayments.h"

#include "CoreInterfaces/Errors.h"
#include "Modules/Common/ProductData.h"
#include "Modules/Core/SharedEvents.h"

namespace tarsa {

DecoyPayments::DecoyPayments(const std::shared_ptr<IEventAggregator>& bus) : eventAggregator(bus) {
  if (!bus) throw MissingObjectError("DecoyPayments needs an event bus.");
}

void DecoyPayments::Log(std::string message) const {
  // The bus is held weakly, so a request made after its end logs nothing and does not fail.
  if (auto bus = eventAggregator.lock()) bus->Publish(LoggerSharedEvent::CreateMessage(this, std::move(message)));
}

void DecoyPayments::Fetch(bool consume) {
  Log(std::string("Fetch with consume ") + (consume ? "True" : "False") + " is called.");
}

void DecoyPayments::Fetch(FetchSuccess) { Log("Fetch with delegate is called."); }

void DecoyPayments::Purchase(const std::string& productTag, Action) {
  Log("Purchase of " + productTag + " is called.");
}

void DecoyPayments::Purchase(const std::string& productTag, Action, Action) {
  // Same text as the form with one callback, so the log cannot tell the two apart.
  Log("Purchase of " + productTag + " is called.");
}

std::shared_ptr<IProductData> DecoyPayments::GetProductData(const std::string& productTag) const {
  // Each call builds a new object and accepts any tag, so a result does not prove that the product
  // exists.
  return std::make_shared<ProductData>(productTag, std::optional<std::string>(""), "");
}

}  // namespace tarsa
