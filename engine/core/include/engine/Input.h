// Input as seen by game code during one frame: keys and mouse buttons (went down / held / went
// up this frame), the pointer position in screen pixels (origin top left) and touches.
// Backends feed it between frames; a frame sees one consistent snapshot. Input made by code (a
// built-in player, a test) is queued here and applied by every backend the same way, after the
// device's own events (the synthetic section).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace engine {

// Keyboard keys (KeyName spells them). One row per family of keys reads better than one key per
// line.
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
// The key of a name, or nothing for a name KeyName does not give.
std::optional<Key> KeyFromName(std::string_view name);

// Where a finger is in its life: down, moving, resting, lifted.
enum class TouchPhase { Began, Moved, Stationary, Ended };

// One finger on the screen.
struct Touch {
  // Stable while the finger stays down.
  int fingerId = 0;
  // Screen pixels.
  Vec2 position;
  // This frame's phase.
  TouchPhase phase = TouchPhase::Began;
};

// One change of input made by code instead of a device (Input::Queue).
struct SyntheticEvent {
  // What the event does.
  enum class Kind {
    Key,          // `key` goes down or up (`down`)
    MouseButton,  // mouse button `button` goes down or up (`down`)
    Pointer,      // the pointer moves to `point`
    Touch,        // `touch` is added or replaces the finger's
    PressAt,      // the pointer moves to `point` and presses there: mouse button 0, and finger 0 on a touch screen
    ReleaseAt,    // the press at `point` ends
  };
  Kind kind = Kind::Key;                // what it does
  engine::Key key = engine::Key::None;  // Key: the key
  int button = 0;                       // MouseButton: the button
  bool down = false;                    // Key, MouseButton: down (true) or up
  Vec2 point;                           // Pointer, PressAt, ReleaseAt: where, in screen pixels
  engine::Touch touch;                  // Touch: the finger's new state
};

// A press that begins over one of the layers above the game's UI (the SDK's overlay, an
// advertisement) belongs to that layer until it is released: game code does not see it, neither
// the mouse buttons (down, held, up) nor the touch. The GUI and the UI dispatch read the raw state.
class Input {
 public:
  static constexpr int kMouseButtons = 3;  // 0 left, 1 right, 2 middle

  // The key is held down.
  bool GetKey(Key k) const { return held_[Index(k)]; }
  // The key went down this frame.
  bool GetKeyDown(Key k) const { return down_[Index(k)]; }
  // The key went up this frame.
  bool GetKeyUp(Key k) const { return up_[Index(k)]; }
  // Mouse button `b` (0 left, 1 right, 2 middle) is held, unless a higher layer owns the press.
  bool GetMouseButton(int b) const { return !mouseCaptured_ && RawMouseButton(b); }
  // Mouse button `b` went down this frame, unless a higher layer owns the press.
  bool GetMouseButtonDown(int b) const { return !mouseCaptured_ && RawMouseButtonDown(b); }
  // Mouse button `b` went up this frame, unless a higher layer owns the press.
  bool GetMouseButtonUp(int b) const { return !mouseCaptured_ && RawMouseButtonUp(b); }
  // The pointer in screen pixels.
  Vec2 PointerPosition() const { return pointer_; }
  // How far the mouse moved this frame, in pixels (also while the cursor is locked).
  Vec2 MouseDelta() const { return mouseDelta_; }
  // The fingers on the screen, without those a higher layer owns.
  const std::vector<Touch>& Touches() const { return capturedFingers_.empty() ? touches_ : gameTouches_; }

  // [SECTION] Raw state, captured presses included (the GUI and the UI dispatch)
  // Mouse button `b` is held, whoever owns the press.
  bool RawMouseButton(int b) const { return Valid(b) && mouseHeld_[b]; }
  // Mouse button `b` went down this frame, whoever owns the press.
  bool RawMouseButtonDown(int b) const { return Valid(b) && mouseDown_[b]; }
  // Mouse button `b` went up this frame, whoever owns the press.
  bool RawMouseButtonUp(int b) const { return Valid(b) && mouseUp_[b]; }
  // Every finger on the screen.
  const std::vector<Touch>& RawTouches() const { return touches_; }
  // Hands the mouse's current press, or a finger, to a layer above the game until released.
  void CaptureMouse() { mouseCaptured_ = true; }
  // Hands a finger to a layer above the game until it is lifted.
  void CaptureTouch(int fingerId);
  // Whether a layer above the game owns the current mouse press.
  bool MouseCaptured() const { return mouseCaptured_; }
  // Set by a backend whose pointer comes from a touch screen (or the phone emulation).
  bool MouseIsTouch() const { return mouseIsTouch_; }
  // The cursor is locked but moves freely: the browser's page did not capture it (or not yet).
  // The mouse then turns the view only while dragged.
  bool CursorFree() const { return cursorFree_; }

  // [SECTION] Feeding (backends and tests)
  void BeginFrame();  // clears the went-down / went-up flags of the previous frame
  // A key went down or up.
  void SetKey(Key k, bool pressed);
  // A mouse button went down or up.
  void SetMouseButton(int button, bool pressed);
  // The pointer moved to `position`.
  void SetPointer(Vec2 position);
  // Adds mouse movement to this frame's delta.
  void AddMouseDelta(Vec2 delta) { mouseDelta_ = mouseDelta_ + delta; }
  // The pointer is at `position`, its movement already given to AddMouseDelta (a device that
  // reports both): the delta stays as it is, also where the pointer jumps (a cursor locked at
  // the screen's centre).
  void PlacePointer(Vec2 position) { pointer_ = position; }
  // Replaces every touch.
  void SetTouches(std::vector<Touch> touches);
  // Adds the touch, or replaces the one with the same finger.
  void SetTouch(Touch touch);
  // Says whether the pointer comes from a touch screen.
  void SetMouseIsTouch(bool v) { mouseIsTouch_ = v; }
  // Says whether a locked cursor moves freely (see CursorFree).
  void SetCursorFree(bool v) { cursorFree_ = v; }

  // [SECTION] Synthetic input: what code presses (the built-in player, tests) in place of a device.
  // It waits here until the backend applies it at the start of a frame, after that frame's device
  // events (ApplySynthetic), so it reaches the game alike on every backend: queued during a frame,
  // a change shows in the next one; a press goes down in the next frame and up in the one after,
  // like a finger's tap.
  // The key down (or up) from the next frame on.
  void QueueKey(Key k, bool down);
  // The key down in the next frame, up in the one after.
  void QueueKeyPress(Key k);
  // A tap at `point`: down in the next frame, up in the one after (mouse button 0, and finger 0 on a touch screen).
  void QueueClick(Vec2 point);
  // The pointer at `point` from the next frame on.
  void QueuePointer(Vec2 point);
  // Mouse button `button` down (or up) from the next frame on.
  void QueueMouseButton(int button, bool down);
  // The finger's event in the next frame.
  void QueueTouch(Touch touch);
  // `event` applied by the `frames`-th ApplySynthetic from now (1: the next one; less counts as 1).
  void Queue(SyntheticEvent event, int frames = 1);
  // Applies `event` now, as ApplySynthetic would.
  void Apply(const SyntheticEvent& event);
  // Backends, once a frame after Input::BeginFrame and the device's events: applies what is due,
  // in the order it was queued.
  void ApplySynthetic();
  // Changes queued and not yet applied.
  std::size_t PendingSynthetic() const { return synthetic_.size(); }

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
  bool cursorFree_ = false;
  bool mouseCaptured_ = false;
  std::vector<int> capturedFingers_;
  std::vector<Touch> gameTouches_;  // touches_ without the captured fingers
  struct Queued {
    std::uint64_t due;  // the ApplySynthetic call, counted from the first, that applies it
    SyntheticEvent event;
  };
  std::vector<Queued> synthetic_;      // in the order queued
  std::uint64_t syntheticFrames_ = 0;  // ApplySynthetic calls so far
  void FilterTouches();
};

}  // namespace engine
