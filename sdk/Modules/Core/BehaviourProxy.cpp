#include "Modules/Core/BehaviourProxy.h"

#include <engine/Log.h>
#include <exception>
#include <string>

namespace tarsa {

template <class... Args>
void BehaviourProxy::RaiseGuarded(std::string_view list, const HandlerList<Args...>& handlers, Args... args) {
  try {
    handlers.Raise(args...);
  } catch (const std::exception& e) {
    engine::Log::Error("BehaviourProxy: a " + std::string(list) + " handler failed: " + e.what());
  } catch (...) {
    engine::Log::Error("BehaviourProxy: a " + std::string(list) + " handler failed with an unknown error");
  }
}

void BehaviourProxy::Start() { RaiseGuarded("FirstFrame", FirstFrameEvent); }
void BehaviourProxy::OnApplicationFocus(bool hasFocus) { RaiseGuarded("FocusChanged", FocusChangedEvent, hasFocus); }
void BehaviourProxy::OnApplicationPause(bool suspended) { RaiseGuarded("PauseChanged", PauseChangedEvent, suspended); }
void BehaviourProxy::Update() { RaiseGuarded("Frame", FrameEvent); }
void BehaviourProxy::OnGui() { RaiseGuarded("GuiPass", GuiPassEvent); }
void BehaviourProxy::LateUpdate() { RaiseGuarded("LateFrame", LateFrameEvent); }
void BehaviourProxy::OnDestroy() { RaiseGuarded("Destroyed", DestroyedEvent); }

}  // namespace tarsa
