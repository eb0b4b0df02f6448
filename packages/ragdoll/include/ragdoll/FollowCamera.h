// FollowCamera: keeps its object (the camera) behind and above a target and orbits it.
// Desktop: the mouse turns the view while the cursor is locked or `orbitButton` is held;
// mobile (`isMobile`, set by the game on phones): dragging on the look pad turns it.
#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "ragdoll/OnScreenControls.h"

namespace ragdoll {

class FollowCamera : public engine::Component {
 public:
  engine::GameObjectRef target;
  bool isMobile = false;                          // the look pad instead of the mouse
  engine::ComponentRef<OnScreenLookPad> lookPad;  // read in mobile mode
  float distance = 4.5f;                          // from the look-at point
  float height = 1.4f;                            // of the look-at point above the target's origin
  float yaw = 0;                                  // degrees about +y; 0 looks along +z
  float pitch = 15;                               // degrees; positive looks down
  float minPitch = -20, maxPitch = 70;
  float mouseSensitivity = 0.2f;     // degrees per pixel
  float lookPadSensitivity = 0.25f;  // degrees per pixel
  int orbitButton = 1;               // mouse button that orbits while held; -1 none
  float followSharpness = 0;         // 0 snaps to the target; higher values ease in (per second)

  void Start() override;
  void LateUpdate() override;

 private:
  engine::Vec3 focus_;
  bool hasFocus_ = false;
};

}  // namespace ragdoll
