// The desktop/mobile switch of a level: on phones the on-screen controls, no real-time shadows,
// the scene drawn at a lower resolution than the UI (natively) and a free cursor; on
// computers mouse and keyboard, shadows on and the cursor locked.
#pragma once

#include "engine/Engine.h"
#include "ragdoll/FollowCamera.h"
#include "ragdoll/UserControl.h"

namespace game {

class ControlSetup;
class CursorControll;
class SlowMo;

class DeviceType : public engine::Component {
 public:
  // The fields and operations scene files may name.
  static void Describe(engine::ComponentFields<DeviceType>& fields);

  engine::GameObjectRef mobileButton;
  engine::GameObjectRef lookPad;
  engine::GameObjectRef joystickButton;
  engine::ComponentRef<ControlSetup> controlSetup;
  bool isMobile = false;
  engine::ComponentRef<SlowMo> slowMo;
  engine::ComponentRef<ragdoll::FollowCamera> cameraController;
  engine::ComponentRef<ragdoll::UserControl> userControlThirdPerson;

  void Start() override;

 private:
  engine::ComponentRef<CursorControll> cursorControll_;
};

}  // namespace game
