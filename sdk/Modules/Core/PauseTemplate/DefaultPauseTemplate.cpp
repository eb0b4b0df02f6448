#include "Modules/Core/PauseTemplate/DefaultPauseTemplate.h"

#include <engine/Engine.h>
#include <engine/Ui.h>

namespace tarsa {
namespace {

std::uint64_t KeyOf(const engine::Component& c) {
  return (static_cast<std::uint64_t>(c.Id().index) << 32) | c.Id().generation;
}

}  // namespace

void DefaultPauseTemplate::Pause() {
  engine::Engine& e = engine::Engine::Current();
  e.SetTimeScale(0);
  e.Audio().listener.volume = 0;
  e.Audio().listener.pause = true;
  for (engine::UiInputDispatcher* dispatcher : e.FindComponents<engine::UiInputDispatcher>(/*includeInactive=*/true)) {
    eventSystemsBuffer[KeyOf(*dispatcher)] = dispatcher->Enabled();
    dispatcher->SetEnabled(false);
  }
}

void DefaultPauseTemplate::Resume() {
  engine::Engine& e = engine::Engine::Current();
  e.SetTimeScale(TimeScaleBuffer());
  e.Audio().listener.volume = AudioVolumeBuffer();
  e.Audio().listener.pause = AudioPauseBuffer();
  for (engine::UiInputDispatcher* dispatcher : e.FindComponents<engine::UiInputDispatcher>(/*includeInactive=*/true))
    if (auto it = eventSystemsBuffer.find(KeyOf(*dispatcher)); it != eventSystemsBuffer.end())
      dispatcher->SetEnabled(it->second);
  eventSystemsBuffer.clear();
}

}  // namespace tarsa
