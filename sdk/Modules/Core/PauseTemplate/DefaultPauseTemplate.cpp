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
  e.HoldTimeScale(0);
  e.Audio().HoldListener({.pause = true, .volume = 0});
  for (engine::UiInputDispatcher* dispatcher : e.FindComponents<engine::UiInputDispatcher>(/*includeInactive=*/true)) {
    eventSystemsBuffer[KeyOf(*dispatcher)] = dispatcher->Enabled();
    dispatcher->SetEnabled(false);
  }
}

void DefaultPauseTemplate::Resume() {
  engine::Engine& e = engine::Engine::Current();
  // The hold comes off: what the game asked for meanwhile (or before) is in force again; the
  // SDK requests buffered during the pause follow (BasePauseTemplate).
  e.ReleaseTimeScale();
  e.Audio().ReleaseListener();
  for (engine::UiInputDispatcher* dispatcher : e.FindComponents<engine::UiInputDispatcher>(/*includeInactive=*/true))
    if (auto it = eventSystemsBuffer.find(KeyOf(*dispatcher)); it != eventSystemsBuffer.end())
      dispatcher->SetEnabled(it->second);
  eventSystemsBuffer.clear();
}

}  // namespace tarsa
