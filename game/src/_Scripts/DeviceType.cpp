/*
 * Decides once, at scene start, whether the level runs in its phone or its computer form, and
 * pushes that decision out. It sets the shadow quality, the cursor and the on-screen controls
 * itself, then copies the flag into the input, slow-motion and camera components, which do not
 * have to ask the SDK.
 */
#include "_Scripts/DeviceType.h"

#include "Master/TarsaSDK.h"
#include "_Scripts/ControlSetup.h"
#include "_Scripts/CursorControll.h"
#include "_Scripts/SceneObjects.h"
#include "_Scripts/SlowMo.h"
#include "engine/Registry.h"

namespace game {
void DeviceType::Describe(engine::ComponentFields<DeviceType>& fields) {
  fields.Field("mobileButton", &DeviceType::mobileButton)
      .Field("lookPad", &DeviceType::lookPad)
      .Field("joystickButton", &DeviceType::joystickButton)
      .Field("controlSetup", &DeviceType::controlSetup)
      .Field("isMobile", &DeviceType::isMobile)
      .Field("slowMo", &DeviceType::slowMo)
      .Field("cameraController", &DeviceType::cameraController)
      .Field("userControlThirdPerson", &DeviceType::userControlThirdPerson);
}

void DeviceType::Start() {
  cursorControll_ = CursorControll::Instance();
  // Either source is enough: with isMobile set in the scene, a computer gets the phone setup too.
  bool mobile = tarsa::TarsaSDK::Device()->IsMobile() || isMobile;
  auto& e = GetEngine();
  if (mobile) {
    Show(mobileButton, true);
    e.Quality().shadows = engine::ShadowQuality::Disable;
    if (auto* c = cursorControll_.Get()) c->ShowCursor();
  } else {
    Show(mobileButton, false);
    e.Quality().shadows = engine::ShadowQuality::All;
    if (auto* c = cursorControll_.Get()) c->HideCursor();
  }
  // Both outcomes are written, so a value left in the scene file for these components is
  // overwritten.
  if (auto* c = controlSetup.Get()) c->isMobile = mobile;
  if (auto* s = slowMo.Get()) s->isMobile = mobile;
  if (auto* cam = cameraController.Get()) cam->isMobile = mobile;
  if (auto* user = userControlThirdPerson.Get()) user->isMobile = mobile;
  Show(lookPad, mobile);
  Show(joystickButton, mobile);
}

}  // namespace game
