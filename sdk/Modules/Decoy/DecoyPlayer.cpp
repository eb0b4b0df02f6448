/*
 * Logs each sign-in request over a bus it shares ownership of; no state changes.
 */
#include "Modules/Decoy/DecoyPlayer.h"

#include "CoreInterfaces/Errors.h"
#include "Modules/Core/SharedEvents.h"

namespace tarsa {

DecoyPlayer::DecoyPlayer(std::shared_ptr<IEventAggregator> bus) : eventAggregator(std::move(bus)) {
  // Guarantees a bus for InvokeAuthorization, which does not check again.
  if (!eventAggregator) throw MissingObjectError("DecoyPlayer needs an event bus.");
}

void DecoyPlayer::InvokeAuthorization() {
  eventAggregator->Publish(LoggerSharedEvent::CreateMessage(this, "InvokeAuthorization is called."));
}

}  // namespace tarsa
