/*
 * Sets the engine's time scale from two sources: Update follows held input off mobile, and
 * ToggleSlowMo answers the button.
 */
#include "_Scripts/SlowMo.h"

#include "engine/Registry.h"

namespace game {

void SlowMo::Describe(engine::ComponentFields<SlowMo>& fields) {
  fields.Field("keyCodes", &SlowMo::keyCodes)
      .Field("mouse0", &SlowMo::mouse0)
      .Field("mouse1", &SlowMo::mouse1)
      .Field("slowMoTimeScale", &SlowMo::slowMoTimeScale)
      .Field("slowMoButton", &SlowMo::slowMoButton)
      .Field("isMobile", &SlowMo::isMobile)
      .Method("ToggleSlowMo", &SlowMo::ToggleSlowMo);
}

void SlowMo::Start() {
  if (auto* button = slowMoButton.Get()) button->AddListener([this] { ToggleSlowMo(); });
}

bool SlowMo::Held() const {
  const engine::Input& in = GetEngine().Input();
  // On mobile the mouse buttons are ignored here, but keyCodes still count.
  if (!isMobile && ((mouse0 && in.GetMouseButton(0)) || (mouse1 && in.GetMouseButton(1)))) return true;
  for (engine::Key k : keyCodes)
    if (in.GetKey(k)) return true;
  return false;
}

void SlowMo::Update() {
  // While isPause is set the scale belongs to whoever set it; on mobile, writing it every frame
  // would undo the button's toggle.
  if (isPause || isMobile) return;
  GetEngine().SetTimeScale(Held() ? slowMoTimeScale : 1.0);
}

void SlowMo::ToggleSlowMo() {
  auto& e = GetEngine();
  e.SetTimeScale(e.TimeScale() == 1.0 ? slowMoTimeScale : 1.0);
}

}  // namespace game
