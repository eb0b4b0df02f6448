/*
 * Publishes a log line for each start or stop. No state links the two, so a stop without a start,
 * or two starts in a row, is logged as it comes.
 */
#include "Modules/Decoy/DecoyGameplayReporter.h"

#include "CoreInterfaces/Errors.h"
#include "Modules/Core/SharedEvents.h"

namespace tarsa {

DecoyGameplayReporter::DecoyGameplayReporter(std::shared_ptr<IEventAggregator> bus) : eventAggregator(std::move(bus)) {
  // Refusing a null bus here lets both reports use the pointer unchecked.
  if (!eventAggregator) throw MissingObjectError("DecoyGameplayReporter needs an event bus.");
}

void DecoyGameplayReporter::GameplayStart() {
  eventAggregator->Publish(LoggerSharedEvent::CreateMessage(this, "GameplayStart called."));
}

void DecoyGameplayReporter::GameplayStop() {
  eventAggregator->Publish(LoggerSharedEvent::CreateMessage(this, "GameplayStop called."));
}

}  // namespace tarsa
