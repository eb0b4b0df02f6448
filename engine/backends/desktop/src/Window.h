// The SDL window and its GL context: OpenGL 3.3 core, or OpenGL ES 3.0 where desktop GL is
// missing (or asked for). Failing both, the error says what is missing and how to run headless.
#pragma once

#include <SDL.h>

#include <string>

#include "engine/Options.h"

namespace engine {
struct WindowDef;
}

namespace engine::desktop {

// The phone the emulation shows: a 1080 x 1920 portrait screen.
constexpr int kPhoneWidth = 1080;
constexpr int kPhoneHeight = 1920;

// Window size for a phone scaled to fit `usableHeight` (90 % of it), or by a fixed factor.
SDL_Point PhoneWindowSize(float scale, int usableWidth, int usableHeight);

class Window {
 public:
  explicit Window(const WindowDef& def);  // throws DesktopError
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  SDL_Window* Handle() const { return window_; }
  SDL_GLContext Context() const { return context_; }
  bool Gles() const { return gles_; }
  const std::string& Version() const { return version_; }
  SDL_Point WindowSize() const;
  SDL_Point DrawableSize() const;
  void ToggleFullscreen();
  // Presents the frame. A window on a display has the driver draw the frame by then; the
  // offscreen driver's swap presents nothing, so there the frame is finished here instead:
  // else a software driver keeps frames queued and draws many of them in one later frame,
  // which then takes seconds of real time (and a game loses play to it).
  void Swap();
  bool SetVsync(bool on);

 private:
  bool TryContext();

  SDL_Window* window_ = nullptr;
  bool offscreen_ = false;  // SDL's offscreen video driver
  SDL_GLContext context_ = nullptr;
  bool gles_ = false;
  bool videoInit_ = false;
  std::string version_;
};

}  // namespace engine::desktop
