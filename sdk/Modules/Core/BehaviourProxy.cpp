/*
 * Each callback raises exactly one list, so the list a handler is added to decides when in the
 * frame it runs.
 */
#include "Modules/Core/BehaviourProxy.h"

namespace tarsa {

void BehaviourProxy::Start() { FirstFrameEvent.Raise(); }
void BehaviourProxy::OnApplicationFocus(bool hasFocus) { FocusChangedEvent.Raise(hasFocus); }
void BehaviourProxy::OnApplicationPause(bool suspended) { PauseChangedEvent.Raise(suspended); }
void BehaviourProxy::Update() { FrameEvent.Raise(); }
void BehaviourProxy::OnGui() { GuiPassEvent.Raise(); }
void BehaviourProxy::LateUpdate() { LateFrameEvent.Raise(); }
void BehaviourProxy::OnDestroy() { DestroyedEvent.Raise(); }

}  // namespace tarsa
