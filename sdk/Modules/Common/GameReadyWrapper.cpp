/*
 * Publishes the log record before the development-tools check, so a call made there is still
 * logged although GameIsReadyExtern is skipped.
 */
#include "Modules/Common/GameReadyWrapper.h"

#include <engine/Engine.h>

#include "CoreInterfaces/Errors.h"
#include "CoreInterfaces/InsideEditor.h"
#include "Modules/Core/SharedEvents.h"

namespace tarsa {

GameReadyWrapper::GameReadyWrapper(std::shared_ptr<IEventAggregator> bus) : eventAggregator(std::move(bus)) {
  // GameIsReady dereferences the bus unchecked, so a null one is refused here.
  if (!eventAggregator) throw MissingObjectError("GameReadyWrapper needs an event bus.");
}

void GameReadyWrapper::GameIsReady() {
  eventAggregator->Publish(LoggerSharedEvent::CreateMessage(this, "GameIsReady called."));
  if (!InsideEditor()) GameIsReadyExtern();
}

}  // namespace tarsa
