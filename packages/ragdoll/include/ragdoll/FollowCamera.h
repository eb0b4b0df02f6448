// FollowCamera: keeps its object (the camera) behind and above a target and orbits it.
// Desktop: the mouse turns the view while the cursor is locked or `orbitButton` is held (a locked
// cursor that the browser did not capture turns it only while a button is held: a drag);
// mobile (`isMobile`, set by the game on phones): dragging on the look pad turns it.
//
// The camera never goes into the ground or an obstacle: a sphere is cast from the look-at point
// back to where the camera wants to be, and the camera stops where the sphere first touches a
// body. The sphere holds the whole near plane of the object's Camera plus `clearance`, so the
// near plane never cuts a surface either. Bodies moved by physics (characters, ragdoll limbs,
// projectiles) and the target's own body and limbs are looked through: the camera would jump at
// each one that passes. Below `floorHeight` the camera never goes, even where no body was hit.
#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "ragdoll/OnScreenControls.h"

namespace engine {
template <class T>
class ComponentFields;
class Input;
struct Cursor;
}  // namespace engine

namespace ragdoll {

class FollowCamera : public engine::Component {
 public:
  // The fields and operations scene files may name.
  static void Describe(engine::ComponentFields<FollowCamera>& fields);

  // The object followed.
  engine::GameObjectRef target;
  bool isMobile = false;                          // the look pad instead of the mouse
  engine::ComponentRef<OnScreenLookPad> lookPad;  // read in mobile mode
  float distance = 4.5f;                          // from the look-at point, when nothing is in the way
  float height = 1.4f;                            // of the look-at point above the target's origin
  float yaw = 0;                                  // degrees about +y; 0 looks along +z
  float pitch = 15;                               // degrees; positive looks down
  // Degrees: the camera looks up no further than this.
  float minPitch = -20;
  // Degrees: nor down further than this.
  float maxPitch = 70;
  float mouseSensitivity = 0.2f;     // degrees per pixel
  float lookPadSensitivity = 0.25f;  // degrees per pixel
  int orbitButton = 1;               // mouse button that orbits while held; -1 none
  float followSharpness = 0;         // 0 snaps to the target; higher values ease in (per second)
  bool avoidObstacles = true;        // pull in before bodies between the look-at point and the camera
  float clearance = 0.05f;           // metres kept between the near plane's corners and any surface
  float floorHeight = 0;             // world height of the lowest ground
  std::vector<engine::GameObjectRef> framed;  // kept in view with the target
  float framedHeight = 1.7f;                  // metres above each one's origin that show as well
  float maxDistance = 60;                     // the farthest the framing stands back
  // Fractions of the screen's height (top, bottom) and width (each side) that the HUD and the
  // controls take: what is framed stays clear of them. A phone's controls take more below.
  float clearTop = 0.14f;
  float clearBottom = 0.1f;        // below, on a desktop
  float clearBottomMobile = 0.32f;  // below, on a phone (its joystick and buttons)
  float clearSide = 0.04f;         // at each side

  void Start() override;
  void LateUpdate() override;

  // The distance from the look-at point this frame: `distance`, or less where something was in
  // the way.
  float CurrentDistance() const { return currentDistance_; }
  // The point looked at this frame: above the target, or the middle of what is framed.
  engine::Vec3 Focus() const { return focus_; }
  // The radius of the sphere kept free around the camera: it holds the object's Camera's near
  // plane at the screen's aspect, plus `clearance`.
  float ProbeRadius() const;

 private:
  static constexpr float kFramingPitchStep = 10;  // degrees
  // How far a sphere of `radius` goes from `from` along `dir` (unit) before it touches a body
  // the camera does not look through, at most `wanted`.
  float FreeAlong(engine::Vec3 from, engine::Vec3 dir, float wanted, float radius) const;
  float FreeDistance(engine::Vec3 back, float radius, float wanted) const;
  // The look-at point that frames the target and `framed` together, and the distance that
  // shows them all in the clear part of the view turned by `view`.
  engine::Vec3 FramedFocus(engine::Vec3 targetFocus) const;
  float FramingDistance(engine::Quat view) const;
  // The mouse turns the view this frame.
  bool Looking(const engine::Cursor& cursor, const engine::Input& in) const;

  engine::Vec3 focus_;
  bool hasFocus_ = false;
  float currentDistance_ = 0;
};

}  // namespace ragdoll
