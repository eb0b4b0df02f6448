// The cursor capture of the browser build. The game locks the cursor (Cursor::lockState); the
// page may refuse the capture (an iframe sandboxed without allow-pointer-lock, no recent click),
// and the player takes it back with Escape, which the browser keeps for itself: the page never
// sees that key press. So the capture is asked for right after the game locks the cursor (the
// click that led there still allows it) and again on each press while it is missing, and its
// loss while the game still wants it is the player's Escape.
#pragma once

#include <functional>

namespace engine::desktop {

class PointerCapture {
 public:
  // What the page does: the browser's in WebCanvas.cpp, a fake in the tests.
  struct Page {
    std::function<void()> request;  // asks for the capture; the answer comes later, or never
    std::function<void()> release;
    std::function<bool()> held;     // the capture holds now
  };

  explicit PointerCapture(Page page) : page_(std::move(page)) {}

  // Once a frame, after the frame's events. `wanted`: the game has the cursor locked;
  // `pressed`: a mouse button, a finger or a key other than Escape went down this frame (a
  // gesture the browser lets a request follow); `escapeDown`: the page saw Escape go down this
  // frame. True when the capture was lost while wanted and the page saw no Escape: the game
  // should take it as the player's Escape.
  bool Update(bool wanted, bool pressed, bool escapeDown);

  // The capture holds (as of the last Update).
  bool Held() const { return held_; }

 private:
  Page page_;
  bool wanted_ = false;
  bool held_ = false;
};

}  // namespace engine::desktop
