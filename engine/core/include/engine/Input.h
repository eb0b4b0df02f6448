// Input as seen by game code during one frame: keys and mouse buttons (went down / held / went
// up this frame), the pointer position in screen pixels (origin top left) and touches.
// Backends feed it between frames; a frame sees one consistent snapshot.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace engine {

// One row per family of keys reads better than one key per line.
// clang-format off
enum class Key {
  None,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  Space, Return, Escape, Tab, Backspace,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  UpArrow, DownArrow, LeftArrow, RightArrow,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Count
};
// clang-format on

// "Space", "LeftShift", "A", "Alpha1" ... (scene files and input scripts use these names).
std::string_view KeyName(Key key);
std::optional<Key> KeyFromName(std::string_view name);

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
  int fingerId = 0;
  Vec2 position;
  TouchPhase phase = TouchPhase::Began;
};

// A press that begins over one of the layers above the game's UI (the SDK's overlay, an
// advertisement) belongs to that layer until it is released: game code does not see it, neither
// the mouse buttons (down, held, up) nor the touch. The GUI and the UI dispatch read the raw state.
class Input {
 public:
  static constexpr int kMouseButtons = 3;  // 0 left, 1 right, 2 middle

  bool GetKey(Key k) const { return held_[Index(k)]; }
  bool GetKeyDown(Key k) const { return down_[Index(k)]; }
  bool GetKeyUp(Key k) const { return up_[Index(k)]; }
  bool GetMouseButton(int b) const { return !mouseCaptured_ && RawMouseButton(b); }
  bool GetMouseButtonDown(int b) const { return !mouseCaptured_ && RawMouseButtonDown(b); }
  bool GetMouseButtonUp(int b) const { return !mouseCaptured_ && RawMouseButtonUp(b); }
  Vec2 PointerPosition() const { return pointer_; }
  Vec2 MouseDelta() const { return mouseDelta_; }
  const std::vector<Touch>& Touches() const { return capturedFingers_.empty() ? touches_ : gameTouches_; }

  // [SECTION] Raw state, captured presses included (the GUI and the UI dispatch)
  bool RawMouseButton(int b) const { return Valid(b) && mouseHeld_[b]; }
  bool RawMouseButtonDown(int b) const { return Valid(b) && mouseDown_[b]; }
  bool RawMouseButtonUp(int b) const { return Valid(b) && mouseUp_[b]; }
  const std::vector<Touch>& RawTouches() const { return touches_; }
  // Hands the mouse's current press, or a finger, to a layer above the game until released.
  void CaptureMouse() { mouseCaptured_ = true; }
  void CaptureTouch(int fingerId);
  bool MouseCaptured() const { return mouseCaptured_; }
  // Set by a backend whose pointer comes from a touch screen (or the phone emulation).
  bool MouseIsTouch() const { return mouseIsTouch_; }

  // [SECTION] Feeding (backends and tests)
  void BeginFrame();  // clears the went-down / went-up flags of the previous frame
  void SetKey(Key k, bool pressed);
  void SetMouseButton(int button, bool pressed);
  void SetPointer(Vec2 position);
  void AddMouseDelta(Vec2 delta) { mouseDelta_ = mouseDelta_ + delta; }
  void SetTouches(std::vector<Touch> touches);
  // Adds the touch, or replaces the one with the same finger.
  void SetTouch(Touch touch);
  void SetMouseIsTouch(bool v) { mouseIsTouch_ = v; }

 private:
  static constexpr std::size_t kKeys = static_cast<std::size_t>(Key::Count);
  static std::size_t Index(Key k) { return static_cast<std::size_t>(k); }
  static bool Valid(int b) { return b >= 0 && b < kMouseButtons; }
  std::array<bool, kKeys> held_{}, down_{}, up_{};
  std::array<bool, kMouseButtons> mouseHeld_{}, mouseDown_{}, mouseUp_{};
  Vec2 pointer_;
  Vec2 mouseDelta_;
  std::vector<Touch> touches_;
  bool mouseIsTouch_ = false;
  bool mouseCaptured_ = false;
  std::vector<int> capturedFingers_;
  std::vector<Touch> gameTouches_;  // touches_ without the captured fingers
  void FilterTouches();
};

}  // namespace engine
