// On-screen controls for touch screens, as retained-UI images on a Canvas:
//   OnScreenJoystick  a thumb stick: Value() is where the held finger is, -1..1 on each axis
//   OnScreenLookPad   a drag area: Delta() is how far the held finger moved this frame
// A control takes the first touch (or mouse press, for the phone emulation and desktops) that
// begins inside its rectangle and follows that pointer until it lifts, wherever it goes.
#pragma once

#include <string>

#include "engine/Math.h"
#include "engine/Ui.h"

namespace ragdoll {

// Follows one pointer from a press inside `rect` until release.
class PointerCapture {
 public:
  // No pointer held.
  static constexpr int kNone = -2;
  // The mouse holds it (else a finger id).
  static constexpr int kMouse = -1;
  // Updates from this frame's input; returns true while a pointer is held.
  bool Track(const engine::Input& input, const engine::Rect& rect);
  // Lets go of the pointer.
  void Release() { pointer_ = kNone; }
  // A pointer is held.
  bool Held() const { return pointer_ != kNone; }
  // Where the held pointer is (screen pixels).
  engine::Vec2 Position() const { return position_; }
  // Where it was pressed.
  engine::Vec2 PressPosition() const { return pressedAt_; }
  // The press began this frame.
  bool JustPressed() const { return justPressed_; }

 private:
  int pointer_ = kNone;
  engine::Vec2 position_, pressedAt_;
  bool justPressed_ = false;
};

// A thumb stick drawn in its image's rectangle.
class OnScreenJoystick : public engine::UiImage {
 public:
  // The fields and operations scene files may name.
  static void Describe(engine::ComponentFields<OnScreenJoystick>& fields);

  float handleRange = 1.0f;  // share of the half-size the handle travels for a full value
  float deadZone = 0.1f;     // values shorter than this read as 0
  std::string handleSprite;  // "" draws a plain disc of handleColor
  // The handle's tint.
  engine::Color handleColor{1, 1, 1, 0.8f};

  engine::Vec2 Value() const { return value_; }  // x right, y up; length at most 1
  // A finger (or the mouse) holds the stick.
  bool Held() const { return capture_.Held(); }

  void Update() override;
  void OnGui() override;
  void OnDisable() override;

 private:
  PointerCapture capture_;
  engine::Vec2 value_;
};

// A drag area for looking around.
class OnScreenLookPad : public engine::UiImage {
 public:
  // The fields and operations scene files may name.
  static void Describe(engine::ComponentFields<OnScreenLookPad>& fields);

  float sensitivity = 1.0f;  // multiplies Delta()

  engine::Vec2 Delta() const { return delta_; }  // reference-free screen pixels this frame, y down
  // A finger (or the mouse) drags on it.
  bool Held() const { return capture_.Held(); }

  OnScreenLookPad() { color = {1, 1, 1, 0}; }  // invisible by default: a drag area
  void Update() override;
  void OnDisable() override;

 private:
  PointerCapture capture_;
  engine::Vec2 delta_;
  engine::Vec2 last_;
};

}  // namespace ragdoll
