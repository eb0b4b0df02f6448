// UserControl: reads the player's input and walks the character with it. Desktop: WASD or the
// arrow keys; mobile (`isMobile`, set by the game on phones): the on-screen joystick. Directions
// are taken relative to the camera's view (flattened onto the ground), or world axes without one.
#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Math.h"
#include "ragdoll/CharacterController.h"
#include "ragdoll/OnScreenControls.h"

namespace engine {
template <class T>
class ComponentFields;
class Camera;
}  // namespace engine

namespace ragdoll {

class UserControl : public engine::Component {
 public:
  // The fields and operations scene files may name.
  static void Describe(engine::ComponentFields<UserControl>& fields);

  bool isMobile = false;                                // the joystick instead of the keys
  engine::ComponentRef<CharacterController> character;  // default: on this object
  engine::ComponentRef<OnScreenJoystick> joystick;      // read in mobile mode
  engine::GameObjectRef cameraObject;                   // default: the first Camera (kept while enabled)
  engine::Key jumpKey = engine::Key::Space;             // Key::None: no jumping from here

  // The world-space move last handed to the character (camera-relative, length at most 1).
  engine::Vec3 LastMove() const { return move_; }
  void Update() override;
  void OnDisable() override;

 private:
  CharacterController* Character() const;
  engine::Vec3 move_;
  engine::ComponentRef<engine::Camera> foundCamera_;  // the default camera, while cameraObject is unset
};

}  // namespace ragdoll
