/*
 * Turns SDL events into key, button, pointer and touch state on Input. A frame runs BeginFrame,
 * then Handle for each event, then EndEvents: the first ages the fingers left from the frame
 * before, the second updates them, the last gives each finger one phase and hands the list over.
 * Real fingers and the emulated one share the fingers_ table, so both get their phases the same
 * way. A lifted finger stays in the table until the next BeginFrame, which lets its Ended phase be
 * reported.
 */
#include "InputMapper.h"

#include <utility>
#include <vector>

namespace engine::desktop {

// The three ranges are mapped by offset, so Key must list its letters, Alpha1 to Alpha9 and F1 to
// F12 consecutively: SDL_SCANCODE_C is A + 2 and gives Key::A + 2. SDL places 0 after 9, so it has
// its own case.
std::optional<Key> KeyFromScancode(SDL_Scancode code) {
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
    return static_cast<Key>(static_cast<int>(Key::A) + (code - SDL_SCANCODE_A));
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
    return static_cast<Key>(static_cast<int>(Key::Alpha1) + (code - SDL_SCANCODE_1));
  if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12)
    return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDL_SCANCODE_F1));
  switch (code) {
    case SDL_SCANCODE_0:
      return Key::Alpha0;
    case SDL_SCANCODE_SPACE:
      return Key::Space;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      return Key::Return;
    case SDL_SCANCODE_ESCAPE:
      return Key::Escape;
    case SDL_SCANCODE_TAB:
      return Key::Tab;
    case SDL_SCANCODE_BACKSPACE:
      return Key::Backspace;
    case SDL_SCANCODE_LSHIFT:
      return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT:
      return Key::RightShift;
    case SDL_SCANCODE_LCTRL:
      return Key::LeftControl;
    case SDL_SCANCODE_RCTRL:
      return Key::RightControl;
    case SDL_SCANCODE_LALT:
      return Key::LeftAlt;
    case SDL_SCANCODE_RALT:
      return Key::RightAlt;
    case SDL_SCANCODE_UP:
      return Key::UpArrow;
    case SDL_SCANCODE_DOWN:
      return Key::DownArrow;
    case SDL_SCANCODE_LEFT:
      return Key::LeftArrow;
    case SDL_SCANCODE_RIGHT:
      return Key::RightArrow;
    default:
      return std::nullopt;
  }
}

void InputMapper::BeginFrame(Input& input) {
  input.BeginFrame();
  for (auto it = fingers_.begin(); it != fingers_.end();) {
    if (it->second.ended) {
      it = fingers_.erase(it);
      continue;
    }
    it->second.began = it->second.moved = false;
    ++it;
  }
  // Deferred lifts are applied after the loop above; marked before it, these fingers would be
  // erased without their Ended phase.
  for (int id : std::exchange(pendingLift_, {}))
    if (auto it = fingers_.find(id); it != fingers_.end()) it->second.ended = true;
  input.SetMouseIsTouch(emulateTouch_);
}

void InputMapper::FingerDown(int id, Vec2 p) { fingers_[id] = {p, true, false, false}; }

// Moves of a finger that isn't down are dropped, so hovering with the emulated finger creates no
// touch.
void InputMapper::FingerMove(int id, Vec2 p) {
  auto it = fingers_.find(id);
  if (it == fingers_.end() || it->second.ended) return;
  it->second.position = p;
  it->second.moved = true;
}

void InputMapper::FingerUp(int id, Vec2 p) {
  auto it = fingers_.find(id);
  if (it == fingers_.end()) return;
  it->second.position = p;
  it->second.ended = true;
}

bool InputMapper::Handle(const SDL_Event& e, Input& input) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (e.key.repeat) return true;
      if (auto k = KeyFromScancode(e.key.keysym.scancode)) input.SetKey(*k, e.type == SDL_KEYDOWN);
      return true;
    }
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID) return true;  // already seen as a finger
      Vec2 p = ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      // The delta is added even while the cursor is locked, when the position stays at the centre
      // and tells nothing of motion.
      input.AddMouseDelta({static_cast<float>(e.motion.xrel) * scaleX_, static_cast<float>(e.motion.yrel) * scaleY_});
      if (Locked()) p = {screenW_ * 0.5f, screenH_ * 0.5f};  // a locked cursor sits at the centre
      // The movement is the event's own: the pointer's jump to the centre as the cursor locks
      // (after a click on Start, say) is none, nor does a move count twice.
      input.PlacePointer(p);
      if (emulateTouch_) FingerMove(0, p);
      return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return true;
      int button = e.button.button == SDL_BUTTON_LEFT     ? 0
                   : e.button.button == SDL_BUTTON_RIGHT  ? 1
                   : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                          : -1;
      // Other buttons are consumed without effect.
      if (button < 0) return true;
      Vec2 p = ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      if (!Locked()) input.PlacePointer(p);
      bool down = e.type == SDL_MOUSEBUTTONDOWN;
      input.SetMouseButton(button, down);
      if (emulateTouch_ && button == 0) down ? FingerDown(0, p) : FingerUp(0, p);
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Real touch screens: positions come normalised to the window.
      Vec2 p{e.tfinger.x * screenW_, e.tfinger.y * screenH_};
      int id = 0;
      // A new finger takes the smallest id free in fingers_. With 0 and 1 down, lifting 0 keeps
      // that id taken until the next BeginFrame, so a finger landing in the same frame becomes 2
      // and doesn't overwrite the lift.
      if (auto it = fingerIds_.find(e.tfinger.fingerId); it != fingerIds_.end()) {
        id = it->second;
      } else {
        while (fingers_.contains(id)) ++id;
        fingerIds_[e.tfinger.fingerId] = id;
      }
      if (e.type == SDL_FINGERDOWN) FingerDown(id, p);
      if (e.type == SDL_FINGERMOTION) FingerMove(id, p);
      if (e.type == SDL_FINGERUP) {
        FingerUp(id, p);
        fingerIds_.erase(e.tfinger.fingerId);
      }
      // The first finger also drives the pointer and the left button.
      if (id == 0) {
        input.SetPointer(p);
        if (e.type != SDL_FINGERMOTION) input.SetMouseButton(0, e.type == SDL_FINGERDOWN);
      }
      input.SetMouseIsTouch(true);
      return true;
    }
    default:
      return false;
  }
}

void InputMapper::EndEvents(Input& input) {
  std::vector<Touch> touches;
  for (auto& [id, f] : fingers_) {
    // The order sets the priority: a finger that lands and moves in one frame is Began, at its
    // latest position.
    TouchPhase phase = f.began   ? TouchPhase::Began
                       : f.ended ? TouchPhase::Ended
                       : f.moved ? TouchPhase::Moved
                                 : TouchPhase::Stationary;
    // Down and up within one frame: report the press now and the lift next frame.
    if (f.began && f.ended) {
      // For a tap within frame 1, Began is reported now, BeginFrame sets ended again in frame 2
      // for Ended, and frame 3 drops the finger.
      f.ended = false;
      pendingLift_.push_back(id);
    }
    touches.push_back({id, f.position, phase});
  }
  input.SetTouches(std::move(touches));
}

}  // namespace engine::desktop
