/*
 * Keeps a volume and a pause flag, seeded from the engine's listener, and turns each setter call
 * into a log record followed by an AudioMasterEvent. Both setters send the full pair, so a
 * receiver never has to combine two events.
 */
#include "Modules/Engine/EngineAudio.h"

#include <engine/Engine.h>
#include <engine/NumberText.h>

#include "CoreInterfaces/Errors.h"
#include "Modules/Core/MasterEvents.h"
#include "Modules/Core/SharedEvents.h"

namespace tarsa {

EngineAudio::EngineAudio(std::shared_ptr<IEventAggregator> bus) : eventAggregator(std::move(bus)) {
  if (!eventAggregator) throw MissingObjectError("EngineAudio needs an event bus.");
  const engine::AudioListener& listener = engine::Engine::Current().Audio().GameListener();
  volume = listener.volume;
  pause = listener.pause;
}

void EngineAudio::SetVolume(float value) {
  // Stored before publishing, so a subscriber that reads Volume() while handling either event sees
  // the new value.
  volume = value;
  eventAggregator->Publish(
      LoggerSharedEvent::CreateMessage(this, "Audio volume set to " + engine::DecimalText(value) + "."));
  eventAggregator->Publish(AudioMasterEvent(volume, pause));
}

void EngineAudio::SetPause(bool value) {
  pause = value;
  eventAggregator->Publish(
      LoggerSharedEvent::CreateMessage(this, std::string("Audio pause set to ") + (value ? "True" : "False") + "."));
  eventAggregator->Publish(AudioMasterEvent(volume, pause));
}

}  // namespace tarsa
