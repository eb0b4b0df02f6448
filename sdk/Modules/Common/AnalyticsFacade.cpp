/*
 * Builds the facade from three shared reporters and refuses a null one, so the inline forwarding
 * calls in the header can dereference them without a check.
 */
#include "Modules/Common/AnalyticsFacade.h"

#include "CoreInterfaces/Errors.h"

namespace tarsa {

AnalyticsFacade::AnalyticsFacade(std::shared_ptr<IGameReady> ready, std::shared_ptr<IEventsReporter> events,
                                 std::shared_ptr<IGameplayReporter> gameplay)
    : gameReady(std::move(ready)), eventsReporter(std::move(events)), gameplayReporter(std::move(gameplay)) {
  if (!gameReady || !eventsReporter || !gameplayReporter)
    throw MissingObjectError("AnalyticsFacade needs its game-ready, events and gameplay reporters.");
}

}  // namespace tarsa
