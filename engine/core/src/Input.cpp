/*
 * Holds key, mouse and touch state frame by frame and plays queued synthetic events into it.
 * BeginFrame clears the press and release edges and the pointer movement; the setters then raise
 * an edge only when a held state flips. Queued events wait for their due count and go through the
 * same setters, so ApplySynthetic has to run after BeginFrame or the edges it raises are wiped. A
 * second touch list, without captured fingers, is rebuilt whenever touches or captures change.
 */
#include "engine/Input.h"

#include <algorithm>
#include <array>
#include <utility>

namespace engine {
namespace {
// Name tables, a few entries to a row.
// clang-format off
constexpr std::array<std::pair<Key, std::string_view>, static_cast<std::size_t>(Key::Count)> kKeyNames{{
    {Key::None, "None"}, {Key::A, "A"}, {Key::B, "B"}, {Key::C, "C"}, {Key::D, "D"}, {Key::E, "E"},
    {Key::F, "F"}, {Key::G, "G"}, {Key::H, "H"}, {Key::I, "I"}, {Key::J, "J"}, {Key::K, "K"},
    {Key::L, "L"}, {Key::M, "M"}, {Key::N, "N"}, {Key::O, "O"}, {Key::P, "P"}, {Key::Q, "Q"},
    {Key::R, "R"}, {Key::S, "S"}, {Key::T, "T"}, {Key::U, "U"}, {Key::V, "V"}, {Key::W, "W"},
    {Key::X, "X"}, {Key::Y, "Y"}, {Key::Z, "Z"}, {Key::Alpha0, "Alpha0"}, {Key::Alpha1, "Alpha1"},
    {Key::Alpha2, "Alpha2"}, {Key::Alpha3, "Alpha3"}, {Key::Alpha4, "Alpha4"}, {Key::Alpha5, "Alpha5"},
    {Key::Alpha6, "Alpha6"}, {Key::Alpha7, "Alpha7"}, {Key::Alpha8, "Alpha8"}, {Key::Alpha9, "Alpha9"},
    {Key::Space, "Space"}, {Key::Return, "Return"}, {Key::Escape, "Escape"}, {Key::Tab, "Tab"},
    {Key::Backspace, "Backspace"}, {Key::LeftShift, "LeftShift"}, {Key::RightShift, "RightShift"},
    {Key::LeftControl, "LeftControl"}, {Key::RightControl, "RightControl"}, {Key::LeftAlt, "LeftAlt"},
    {Key::RightAlt, "RightAlt"}, {Key::UpArrow, "UpArrow"}, {Key::DownArrow, "DownArrow"},
    {Key::LeftArrow, "LeftArrow"}, {Key::RightArrow, "RightArrow"}, {Key::F1, "F1"}, {Key::F2, "F2"},
    {Key::F3, "F3"}, {Key::F4, "F4"}, {Key::F5, "F5"}, {Key::F6, "F6"}, {Key::F7, "F7"}, {Key::F8, "F8"},
    {Key::F9, "F9"}, {Key::F10, "F10"}, {Key::F11, "F11"}, {Key::F12, "F12"},
}};
// clang-format on
}  // namespace

std::string_view KeyName(Key key) {
  // The key's value is the index, so the table must stay in enum order. A value past the end reads
  // as "None".
  auto i = static_cast<std::size_t>(key);
  return i < kKeyNames.size() ? kKeyNames[i].second : "None";
}

std::optional<Key> KeyFromName(std::string_view name) {
  // The match is exact and case-sensitive: "A" is found, "a" is not.
  for (auto& [k, n] : kKeyNames)
    if (n == name) return k;
  return std::nullopt;
}

void Input::BeginFrame() {
  down_.fill(false);
  up_.fill(false);
  mouseDown_.fill(false);
  mouseUp_.fill(false);
  mouseDelta_ = {};
  // Touches that ended last frame are gone; the rest stand still until moved.
  std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
  for (auto& t : touches_) t.phase = TouchPhase::Stationary;
  // A captured press ends with the frame its release was seen in.
  if (mouseCaptured_ && !std::any_of(mouseHeld_.begin(), mouseHeld_.end(), [](bool held) { return held; }))
    mouseCaptured_ = false;
  // A finger stays captured through the frame that shows its touch as Ended, because that touch is
  // only removed at the next BeginFrame.
  std::erase_if(capturedFingers_, [&](int id) {
    return std::none_of(touches_.begin(), touches_.end(), [id](const Touch& t) { return t.fingerId == id; });
  });
  FilterTouches();
}

void Input::CaptureTouch(int fingerId) {
  if (std::find(capturedFingers_.begin(), capturedFingers_.end(), fingerId) == capturedFingers_.end())
    capturedFingers_.push_back(fingerId);
  FilterTouches();
}

void Input::FilterTouches() {
  gameTouches_.clear();
  // With nothing captured the filtered list is left empty, so an empty list here does not mean
  // there are no touches.
  if (capturedFingers_.empty()) return;
  for (const Touch& t : touches_)
    if (std::find(capturedFingers_.begin(), capturedFingers_.end(), t.fingerId) == capturedFingers_.end())
      gameTouches_.push_back(t);
}

void Input::SetKey(Key k, bool pressed) {
  std::size_t i = Index(k);
  // A repeated report of the same state raises no edge. A press and release within one frame leave
  // both edges set and the key not held.
  if (held_[i] == pressed) return;
  held_[i] = pressed;
  (pressed ? down_ : up_)[i] = true;
}

void Input::SetMouseButton(int b, bool pressed) {
  // Valid is tested first because b indexes the array right after it.
  if (!Valid(b) || mouseHeld_[b] == pressed) return;
  mouseHeld_[b] = pressed;
  (pressed ? mouseDown_ : mouseUp_)[b] = true;
}

void Input::SetTouch(Touch touch) {
  auto same =
      std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == touch.fingerId; });
  if (same != touches_.end())
    *same = touch;
  else
    touches_.push_back(touch);
  FilterTouches();
}

void Input::SetTouches(std::vector<Touch> touches) {
  // Replaces the whole list, so a finger left out vanishes without an Ended phase; SetTouch
  // changes one finger and keeps the others.
  touches_ = std::move(touches);
  FilterTouches();
}

void Input::SetPointer(Vec2 position) {
  // Moves add up within a frame: x going 10, 13, 11 gives 3 - 2 = 1.
  mouseDelta_ = mouseDelta_ + (position - pointer_);
  pointer_ = position;
}

// [SECTION] Synthetic input

void Input::Queue(SyntheticEvent event, int frames) {
  // ApplySynthetic raises the counter before comparing, so an event queued at count 5 with frames
  // 1 is due at 6, the very next call. Zero or less counts as 1.
  synthetic_.push_back({syntheticFrames_ + static_cast<std::uint64_t>(std::max(frames, 1)), event});
}

void Input::QueueKey(Key k, bool down) {
  SyntheticEvent e;
  e.kind = SyntheticEvent::Kind::Key;
  e.key = k;
  e.down = down;
  Queue(e);
}

void Input::QueueKeyPress(Key k) {
  SyntheticEvent e;
  e.kind = SyntheticEvent::Kind::Key;
  e.key = k;
  e.down = true;
  Queue(e, 1);
  e.down = false;
  // Due one step after the press; released in the same step, the key would not be held once the
  // events were applied.
  Queue(e, 2);
}

void Input::QueueClick(Vec2 point) {
  SyntheticEvent e;
  e.kind = SyntheticEvent::Kind::PressAt;
  e.point = point;
  Queue(e, 1);
  e.kind = SyntheticEvent::Kind::ReleaseAt;
  Queue(e, 2);
}

void Input::QueuePointer(Vec2 point) {
  SyntheticEvent e;
  e.kind = SyntheticEvent::Kind::Pointer;
  e.point = point;
  Queue(e);
}

void Input::QueueMouseButton(int button, bool down) {
  SyntheticEvent e;
  e.kind = SyntheticEvent::Kind::MouseButton;
  e.button = button;
  e.down = down;
  Queue(e);
}

void Input::QueueTouch(Touch touch) {
  SyntheticEvent e;
  e.kind = SyntheticEvent::Kind::Touch;
  e.touch = touch;
  Queue(e);
}

void Input::Apply(const SyntheticEvent& e) {
  switch (e.kind) {
    case SyntheticEvent::Kind::Key:
      SetKey(e.key, e.down);
      break;
    case SyntheticEvent::Kind::MouseButton:
      SetMouseButton(e.button, e.down);
      break;
    case SyntheticEvent::Kind::Pointer:
      SetPointer(e.point);
      break;
    case SyntheticEvent::Kind::Touch:
      SetTouch(e.touch);
      break;
    // A touch screen (a phone) presses with a finger, a desktop with the mouse.
    case SyntheticEvent::Kind::PressAt:
      SetPointer(e.point);
      // Finger 0 plays the mouse. The Ended touch on release has the same id, so it replaces this
      // one instead of adding another.
      if (mouseIsTouch_) SetTouch({0, e.point, TouchPhase::Began});
      SetMouseButton(0, true);
      break;
    case SyntheticEvent::Kind::ReleaseAt:
      if (mouseIsTouch_) SetTouch({0, e.point, TouchPhase::Ended});
      SetMouseButton(0, false);
      break;
  }
}

void Input::ApplySynthetic() {
  ++syntheticFrames_;
  // Applying never queues more, so one pass in queue order takes everything due.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < synthetic_.size(); ++i) {
    // Events not yet due slide down in order. With dues 3, 5, 4 at count 4, the first and third
    // are applied and 5 moves to the front.
    if (synthetic_[i].due <= syntheticFrames_)
      Apply(synthetic_[i].event);
    else
      synthetic_[kept++] = synthetic_[i];
  }
  synthetic_.resize(kept);
}

}  // namespace engine
