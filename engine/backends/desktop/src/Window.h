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
  void Swap() { SDL_GL_SwapWindow(window_); }
  bool SetVsync(bool on);

 private:
  bool TryContext();

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool gles_ = false;
  bool videoInit_ = false;
  std::string version_;
};

}  // namespace engine::desktop
