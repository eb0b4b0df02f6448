/*
 * Logs each URL, then passes it to the engine unchanged. The bus is checked once, at construction,
 * so OpenURL can use it without a null test.
 */
#include "Modules/Engine/EngineDeviceBrowser.h"

#include <engine/Engine.h>

#include "CoreInterfaces/Errors.h"
#include "Modules/Core/SharedEvents.h"

namespace tarsa {

EngineDeviceBrowser::EngineDeviceBrowser(std::shared_ptr<IEventAggregator> bus) : eventAggregator(std::move(bus)) {
  if (!eventAggregator) throw MissingObjectError("EngineDeviceBrowser needs an event bus.");
}

void EngineDeviceBrowser::OpenURL(const std::string& targetURL) {
  eventAggregator->Publish(LoggerSharedEvent::CreateMessage(this, "Open URL " + targetURL + "."));
  engine::Engine::Current().App().OpenURL(targetURL);
}

}  // namespace tarsa
