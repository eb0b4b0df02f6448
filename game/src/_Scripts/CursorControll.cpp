/*
 * Switches the engine cursor between free and locked on behalf of other components, which reach
 * the shared object through Instance. Awake claims that shared slot, so CollisionHit and
 * DeviceType look it up in their Start.
 */
#include "_Scripts/CursorControll.h"

#include "Master/TarsaSDK.h"
#include "_Scripts/SharedInstance.h"
#include "engine/Registry.h"

namespace game {

void CursorControll::Describe(engine::ComponentFields<CursorControll>& fields) {
  fields.Method("ShowCursor", &CursorControll::ShowCursor).Method("HideCursor", &CursorControll::HideCursor);
}

CursorControll* CursorControll::Instance() { return SharedInstance<CursorControll>::Get(); }

void CursorControll::Awake() { SharedInstance<CursorControll>::Claim(this); }

void CursorControll::ShowCursor() {
  if (tarsa::TarsaSDK::Device()->IsMobile()) return;
  auto& cursor = GetEngine().Cursor();
  cursor.visible = true;
  cursor.lockState = engine::CursorLockMode::None;
}

void CursorControll::HideCursor() {
  auto& cursor = GetEngine().Cursor();
  // On a phone a request to hide sets the free state instead, so callers need not check the device
  // first.
  if (tarsa::TarsaSDK::Device()->IsMobile()) {
    cursor.visible = true;
    cursor.lockState = engine::CursorLockMode::None;
    return;
  }
  cursor.visible = false;
  cursor.lockState = engine::CursorLockMode::Locked;
}

}  // namespace game
