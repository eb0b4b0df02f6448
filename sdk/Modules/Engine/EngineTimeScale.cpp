/*
 * Holds a time scale that starts as the engine's own and, on a change, announces the new value on
 * the event bus.
 */
#include "Modules/Engine/EngineTimeScale.h"

#include <engine/Engine.h>
#include <engine/NumberText.h>

#include "CoreInterfaces/Errors.h"
#include "Modules/Core/MasterEvents.h"
#include "Modules/Core/SharedEvents.h"

namespace tarsa {

EngineTimeScale::EngineTimeScale(std::shared_ptr<IEventAggregator> bus)
    : eventAggregator(std::move(bus)), scale(static_cast<float>(engine::Engine::Current().TimeScale())) {
  if (!eventAggregator) throw MissingObjectError("EngineTimeScale needs an event bus.");
}

void EngineTimeScale::SetScale(float value) {
  // Stored before publishing, so a handler that reads Scale() already gets the new value.
  scale = value;
  eventAggregator->Publish(
      LoggerSharedEvent::CreateMessage(this, "Time scale set to " + engine::DecimalText(value) + "."));
  eventAggregator->Publish(TimeMasterEvent(value));
}

}  // namespace tarsa
