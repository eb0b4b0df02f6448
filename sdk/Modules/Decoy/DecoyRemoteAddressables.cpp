/*
 * Answers both resolving and releasing with an error log line; no path is read or remembered.
 */
#include "Modules/Decoy/DecoyRemoteAddressables.h"

#include "CoreInterfaces/Errors.h"
#include "Modules/Core/SharedEvents.h"

namespace tarsa {

DecoyRemoteAddressables::DecoyRemoteAddressables(std::shared_ptr<IEventAggregator> bus)
    : eventAggregator(std::move(bus)) {
  if (!eventAggregator) throw MissingObjectError("DecoyRemoteAddressables needs an event bus.");
}

// The success callback is unnamed because it is never used. The error is published first, so it
// goes out before anything onError does.
void DecoyRemoteAddressables::ResolveAddressable(const std::string&, AddressableCallback, RemoteCallback onError) {
  eventAggregator->Publish(LoggerSharedEvent::CreateError(this, "Addressables are not available."));
  if (onError) onError();
}

void DecoyRemoteAddressables::ReleaseAddressable(const std::string&) {
  eventAggregator->Publish(LoggerSharedEvent::CreateError(this, "Addressables are not available."));
}

}  // namespace tarsa
