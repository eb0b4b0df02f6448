#include "Modules/Engine/EngineTimeScale.h"

#include <engine/Engine.h>

#include <charconv>

#include "CoreInterfaces/Errors.h"
#include "Modules/Core/MasterEvents.h"
#include "Modules/Core/SharedEvents.h"

namespace tarsa {

namespace {

// The shortest decimal that reads back to the same float ("0.5", "2", "0.3").
std::string FloatText(float value) {
  char buffer[32];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return error == std::errc{} ? std::string(buffer, end) : std::to_string(value);
}

}  // namespace

EngineTimeScale::EngineTimeScale(std::shared_ptr<IEventAggregator> bus)
    : eventAggregator(std::move(bus)), scale(static_cast<float>(engine::Engine::Current().TimeScale())) {
  if (!eventAggregator) throw MissingObjectError("EngineTimeScale needs an event bus.");
}

void EngineTimeScale::SetScale(float value) {
  scale = value;
  eventAggregator->Publish(LoggerSharedEvent::CreateMessage(this, "Time scale set to " + FloatText(value) + "."));
  eventAggregator->Publish(TimeMasterEvent(value));
}

}  // namespace tarsa
