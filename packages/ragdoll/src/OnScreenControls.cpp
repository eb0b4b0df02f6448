/*
 * Turns touches and the mouse into a joystick value and a look-pad movement. Both controls follow
 * their pointer through a PointerCapture, which takes a press only when it begins inside the
 * rectangle and then keeps to that pointer, even outside, until it is released. Update works the
 * result out afresh, and OnDisable releases the pointer and clears the result.
 */
#include "ragdoll/OnScreenControls.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/Registry.h"

namespace ragdoll {

namespace {
// The rectangle and image fields every on-screen control shares with UiImage.
template <class T>
void ImageFields(engine::ComponentFields<T>& fields) {
  fields.template Field<engine::Vec2>("anchorMin", &T::anchorMin)
      .template Field<engine::Vec2>("anchorMax", &T::anchorMax)
      .template Field<engine::Vec2>("offsetMin", &T::offsetMin)
      .template Field<engine::Vec2>("offsetMax", &T::offsetMax)
      .template Field<bool>("raycastTarget", &T::raycastTarget)
      .template Field<std::string>("sprite", &T::sprite)
      .template Field<engine::Color>("color", &T::color)
      .template Field<float>("rotation", &T::rotation);
}
}  // namespace

// Returns whether a pointer is held after this frame's input. The captured pointer is followed
// first; a new press is looked for only when none is held, touches before the mouse.
bool PointerCapture::Track(const engine::Input& input, const engine::Rect& rect) {
  justPressed_ = false;
  if (pointer_ == kMouse) {
    if (!input.GetMouseButton(0)) {
      pointer_ = kNone;
    } else {
      position_ = input.PointerPosition();
    }
  } else if (pointer_ != kNone) {
    bool found = false;
    for (const engine::Touch& t : input.Touches())
      if (t.fingerId == pointer_) {
        // A finger that has ended may still be listed, and one no longer listed leaves found
        // false; both end the capture.
        found = t.phase != engine::TouchPhase::Ended;
        position_ = t.position;
      }
    if (!found) pointer_ = kNone;
  }
  if (pointer_ != kNone) return true;
  for (const engine::Touch& t : input.Touches())
    if (t.phase == engine::TouchPhase::Began && rect.Contains(t.position)) {
      pointer_ = t.fingerId;
      position_ = pressedAt_ = t.position;
      justPressed_ = true;
      return true;
    }
  // Needs the press itself, so dragging an already held button into the rectangle captures
  // nothing.
  if (input.GetMouseButtonDown(0) && rect.Contains(input.PointerPosition())) {
    pointer_ = kMouse;
    position_ = pressedAt_ = input.PointerPosition();
    justPressed_ = true;
    return true;
  }
  return false;
}

void OnScreenJoystick::Describe(engine::ComponentFields<OnScreenJoystick>& fields) {
  ImageFields(fields);
  fields.Field("handleRange", &OnScreenJoystick::handleRange)
      .Field("deadZone", &OnScreenJoystick::deadZone)
      .Field("handleSprite", &OnScreenJoystick::handleSprite)
      .Field("handleColor", &OnScreenJoystick::handleColor);
}

void OnScreenJoystick::Update() {
  engine::Rect r = ScreenRect();
  value_ = {};
  if (!capture_.Track(GetEngine().Input(), r)) return;
  engine::Vec2 c = r.Center();
  // The minimum of 1 avoids dividing by zero for an empty rectangle or a zero handleRange.
  float halfX = std::max(r.width * 0.5f * handleRange, 1.0f);
  float halfY = std::max(r.height * 0.5f * handleRange, 1.0f);
  // Screen y grows downwards, so it is negated to make up positive. With a half width of 100, a
  // touch 50 right of centre gives x 0.5.
  engine::Vec2 v{(capture_.Position().x - c.x) / halfX, -(capture_.Position().y - c.y) / halfY};
  float len = std::sqrt(v.x * v.x + v.y * v.y);
  if (len > 1) v = v * (1 / len);
  // Values past the dead zone are not rescaled: with deadZone 0.2 the output goes from 0 straight
  // to 0.2.
  value_ = len < deadZone ? engine::Vec2{} : v;
}

void OnScreenJoystick::OnGui() {
  engine::Rect r = ScreenRect();
  float size = std::min(r.width, r.height) * 0.4f;
  engine::Vec2 c = r.Center();
  // Drawn from value_, so the handle rests at the centre inside the dead zone.
  engine::Vec2 at{c.x + value_.x * r.width * 0.5f * handleRange, c.y - value_.y * r.height * 0.5f * handleRange};
  engine::Material m;
  m.texture = handleSprite.empty() ? "builtin:circle" : handleSprite;
  m.color = handleColor;
  GetEngine().Gui().Image({at.x - size / 2, at.y - size / 2, size, size}, m);
}

void OnScreenJoystick::OnDisable() {
  capture_.Release();
  value_ = {};
}

void OnScreenLookPad::Describe(engine::ComponentFields<OnScreenLookPad>& fields) {
  ImageFields(fields);
  fields.Field("sensitivity", &OnScreenLookPad::sensitivity);
}

void OnScreenLookPad::Update() {
  bool wasHeld = capture_.Held();
  delta_ = {};
  if (!capture_.Track(GetEngine().Input(), ScreenRect())) return;
  // One finger can lift and another press within the same frame; last_ then belongs to the old
  // finger, and using it would make the view leap.
  if (wasHeld && !capture_.JustPressed()) delta_ = (capture_.Position() - last_) * sensitivity;
  last_ = capture_.Position();
}

void OnScreenLookPad::OnDisable() {
  capture_.Release();
  delta_ = {};
}

}  // namespace ragdoll
