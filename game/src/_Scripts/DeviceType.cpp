#include "_Scripts/DeviceType.h"

#include <algorithm>
#include <cmath>

#include "Master/TarsaSDK.h"
#include "_Scripts/ControlSetup.h"
#include "_Scripts/CursorControll.h"
#include "_Scripts/SceneObjects.h"
#include "_Scripts/SlowMo.h"
#include "engine/Registry.h"

namespace game {
namespace {

#ifdef __EMSCRIPTEN__
constexpr bool kInBrowser = true;
#else
constexpr bool kInBrowser = false;
#endif

// A phone's GPU fills a screen of three device pixels per point slowly: there the scene is drawn
// with at most a 1280 x 720 frame's pixels, and the UI over it at the screen's own. Not in the
// browser: on a software WebGL (SwiftShader) stretching the scene over the canvas cost more than
// the pixels it saved.
constexpr double kSlowDeviceScenePixels = 1280.0 * 720.0;

float SlowDeviceRenderScale(const engine::Screen& screen) {
  const double pixels = static_cast<double>(screen.width) * static_cast<double>(screen.height);
  if (pixels <= kSlowDeviceScenePixels) return 1;
  return static_cast<float>(std::max(0.25, std::sqrt(kSlowDeviceScenePixels / pixels)));
}

}  // namespace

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
  e.Quality().renderScale = mobile && !kInBrowser ? SlowDeviceRenderScale(e.Screen()) : 1.0f;
  if (auto* c = controlSetup.Get()) c->isMobile = mobile;
  if (auto* s = slowMo.Get()) s->isMobile = mobile;
  if (auto* cam = cameraController.Get()) cam->isMobile = mobile;
  if (auto* user = userControlThirdPerson.Get()) user->isMobile = mobile;
  Show(lookPad, mobile);
  Show(joystickButton, mobile);
}

}  // namespace game
