/*
 * Turns the application's focus and suspend callbacks into pause records on the bus. Create builds
 * the module and then registers its two handlers with the dispatcher. Each callback publishes one
 * PauseSharedEvent tagged with its own source, so receivers can tell lost focus from suspension.
 */
#include "Modules/Engine/EnginePauseEvents.h"

#include "CoreInterfaces/Errors.h"
#include "Modules/Core/SharedEvents.h"

namespace tarsa {

std::shared_ptr<EnginePauseEvents> EnginePauseEvents::Create(std::shared_ptr<IEventAggregator> bus,
                                                             std::shared_ptr<IEventDispatcher> dispatcher) {
  auto module = std::make_shared<EnginePauseEvents>(Token{}, std::move(bus), std::move(dispatcher));
  // Goes through the module because the dispatcher argument has been moved from. The constructor
  // has already thrown if it was null.
  module->eventDispatcher->AddFocusChanged(EventHandler<bool>::Bind(module, &EnginePauseEvents::OnFocusChanged));
  module->eventDispatcher->AddPauseChanged(EventHandler<bool>::Bind(module, &EnginePauseEvents::OnPauseChanged));
  return module;
}

EnginePauseEvents::EnginePauseEvents(Token, std::shared_ptr<IEventAggregator> bus,
                                     std::shared_ptr<IEventDispatcher> dispatcher)
    : eventAggregator(std::move(bus)), eventDispatcher(std::move(dispatcher)) {
  if (!eventAggregator) throw MissingObjectError("EnginePauseEvents needs an event bus.");
  if (!eventDispatcher) throw MissingObjectError("EnginePauseEvents needs the event dispatcher.");
}

void EnginePauseEvents::OnFocusChanged(bool focus) {
  // Focus is the opposite of pause, hence the negation: losing focus (false) publishes true,
  // regaining it publishes false.
  eventAggregator->Publish(PauseSharedEvent::CreatePauseValue(EventSource::ApplicationFocus, !focus));
}

void EnginePauseEvents::OnPauseChanged(bool pause) {
  eventAggregator->Publish(PauseSharedEvent::CreatePauseValue(EventSource::ApplicationPause, pause));
}

}  // namespace tarsa
