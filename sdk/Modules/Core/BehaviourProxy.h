// BehaviourProxy: the component on the dispatcher's hidden object. It turns the engine's
// callbacks into raises of its handler lists and owns the SDK's sequences.
#pragma once

#include <engine/Component.h>

#include "Modules/Core/HandlerList.h"

namespace tarsa {

class BehaviourProxy final : public engine::Component {
 public:
  // [SECTION] Handler lists, in callback order of a run
  HandlerList<> FirstFrameEvent;        // once, on the first frame after the component exists
  HandlerList<bool> FocusChangedEvent;  // the application gained (true) or lost focus
  HandlerList<bool> PauseChangedEvent;  // the system suspended (true) or resumed the application
  HandlerList<> FrameEvent;             // every frame (nothing in the SDK adds to it)
  HandlerList<> GuiPassEvent;           // every pass of the immediate-mode GUI
  HandlerList<> LateFrameEvent;         // every frame, after all per-frame work
  HandlerList<> DestroyedEvent;         // once, when the component is destroyed

  // [SECTION] Engine callbacks
  // A failing handler ends its raise and the error leaves the callback; the engine logs it with
  // the component and callback names and the frame goes on, so the next raise starts afresh.
  void Start() override;
  void OnApplicationFocus(bool hasFocus) override;
  void OnApplicationPause(bool suspended) override;
  void Update() override;
  void OnGui() override;
  // The SDK's overlay draws in this pass: above the game's UI.
  engine::ScreenLayer GuiLayer() const override { return engine::ScreenLayer::Overlay; }
  void LateUpdate() override;
  void OnDestroy() override;
};

}  // namespace tarsa
