/*
 * Publishes one log line per ready signal and keeps no record of it, so repeated calls log again.
 */
#include "Modules/Decoy/DecoyGameReady.h"

#include "CoreInterfaces/Errors.h"
#include "Modules/Core/SharedEvents.h"

namespace tarsa {

DecoyGameReady::DecoyGameReady(std::shared_ptr<IEventAggregator> bus) : eventAggregator(std::move(bus)) {
  // The parameter was moved from, so the member is tested.
  if (!eventAggregator) throw MissingObjectError("DecoyGameReady needs an event bus.");
}

void DecoyGameReady::GameIsReady() {
  eventAggregator->Publish(LoggerSharedEvent::CreateMessage(this, "GameIsReady called."));
}

}  // namespace tarsa
