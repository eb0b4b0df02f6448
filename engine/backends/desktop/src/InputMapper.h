// SDL events into the engine's Input: keys, mouse buttons, the pointer in the engine's screen
// pixels, mouse motion and touches. With touch emulation (the phone) the left mouse button is
// finger 0 as well as the mouse, as on a phone where the first touch also drives the pointer.
#pragma once

#include <SDL.h>

#include <map>
#include <optional>
#include <vector>

#include "engine/Input.h"

namespace engine::desktop {

std::optional<Key> KeyFromScancode(SDL_Scancode code);

class InputMapper {
 public:
  // Window coordinates times `scale` are the engine's screen pixels.
  void SetScale(float sx, float sy) {
    scaleX_ = sx;
    scaleY_ = sy;
  }
  void SetTouchEmulation(bool on) { emulateTouch_ = on; }
  void SetScreenSize(float w, float h) {
    screenW_ = w;
    screenH_ = h;
  }

  // The page holds the cursor capture (the browser build, where SDL's relative mode is unused).
  void SetPointerCaptured(bool captured) { captured_ = captured; }

  void BeginFrame(Input& input);
  // True when the event was input (consumed).
  bool Handle(const SDL_Event& e, Input& input);
  // After every event of the frame: settles touch phases.
  void EndEvents(Input& input);

 private:
  struct Finger {
    Vec2 position;
    bool began = false;  // went down this frame
    bool moved = false;
    bool ended = false;  // lifted this frame: reported once as Ended, then dropped
  };
  bool Locked() const { return captured_ || SDL_GetRelativeMouseMode(); }
  Vec2 ToScreen(float windowX, float windowY) const { return {windowX * scaleX_, windowY * scaleY_}; }
  void FingerDown(int id, Vec2 p);
  void FingerMove(int id, Vec2 p);
  void FingerUp(int id, Vec2 p);

  float scaleX_ = 1, scaleY_ = 1;
  float screenW_ = 0, screenH_ = 0;
  bool emulateTouch_ = false;
  bool captured_ = false;
  std::map<int, Finger> fingers_;
  std::map<SDL_FingerID, int> fingerIds_;  // SDL finger -> our small id
  std::vector<int> pendingLift_;           // pressed and lifted in one frame: lifted next frame
};

}  // namespace engine::desktop
