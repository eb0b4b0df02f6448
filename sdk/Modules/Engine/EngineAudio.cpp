#include "Modules/Engine/EngineAudio.h"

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

EngineAudio::EngineAudio(std::shared_ptr<IEventAggregator> bus) : eventAggregator(std::move(bus)) {
  if (!eventAggregator) throw MissingObjectError("EngineAudio needs an event bus.");
  const engine::AudioListener& listener = engine::Engine::Current().Audio().GameListener();
  volume = listener.volume;
  pause = listener.pause;
}

void EngineAudio::SetVolume(float value) {
  volume = value;
  eventAggregator->Publish(LoggerSharedEvent::CreateMessage(this, "Audio volume set to " + FloatText(value) + "."));
  eventAggregator->Publish(AudioMasterEvent(volume, pause));
}

void EngineAudio::SetPause(bool value) {
  pause = value;
  eventAggregator->Publish(
      LoggerSharedEvent::CreateMessage(this, std::string("Audio pause set to ") + (value ? "True" : "False") + "."));
  eventAggregator->Publish(AudioMasterEvent(volume, pause));
}

}  // namespace tarsa
