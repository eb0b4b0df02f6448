#include "Window.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "Gl.h"
#include "WebCanvas.h"
#include "engine/desktop/DesktopBackend.h"

namespace engine::desktop {

SDL_Point PhoneWindowSize(float scale, int usableWidth, int usableHeight) {
  if (scale <= 0) {
    // Fit the portrait screen into most of the display, never larger than the phone itself.
    float byHeight = 0.9f * static_cast<float>(usableHeight) / kPhoneHeight;
    float byWidth = 0.9f * static_cast<float>(usableWidth) / kPhoneWidth;
    scale = std::min({byHeight, byWidth, 1.0f});
    if (scale <= 0) scale = 0.5f;
  }
  return {std::max(1, static_cast<int>(std::lround(kPhoneWidth * scale))),
          std::max(1, static_cast<int>(std::lround(kPhoneHeight * scale)))};
}

namespace {
constexpr const char* kHeadlessHint = " Run the game with --headless to play without a window.";
}  // namespace

Window::Window(const WindowDef& def) {
  SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
  // An X server under load (Xvfb on a busy CI machine) now and then refuses a connection that
  // the next attempt gets; only a display that stays away is an error. (A page's canvas is
  // there or not: no retry, whose pause would stall the browser.)
  int init = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  for (int attempt = 1; init != 0 && attempt < 3 && !kInBrowser; ++attempt) {
    SDL_Delay(50);
    init = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }
  if (init != 0) {
    const char* driver = SDL_getenv("SDL_VIDEODRIVER");
    throw DesktopError(std::string("desktop: no display to open a window on (SDL: ") + SDL_GetError() + ")." +
                       (driver ? "" : " Set SDL_VIDEODRIVER=offscreen to render without an X server, or") +
                       kHeadlessHint);
  }
  videoInit_ = true;
  const char* videoDriver = SDL_GetCurrentVideoDriver();
  offscreen_ = videoDriver && std::string_view(videoDriver) == "offscreen";

  int w = def.width, h = def.height;
  if (def.device == DeviceKind::Phone && !kInBrowser) {
    SDL_Rect usable{0, 0, 1280, 800};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 1280, 800};
    SDL_Point p = PhoneWindowSize(def.phoneScale, usable.w, usable.h);
    w = p.x;
    h = p.y;
  }
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  // Resizable in the browser too: SDL then sizes the canvas by the page's CSS, not the other way.
  if (def.resizable && (def.device == DeviceKind::Desktop || kInBrowser)) flags |= SDL_WINDOW_RESIZABLE;
  if (def.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;

  bool order[2] = {def.preferGles, !def.preferGles};
  std::string errors;
  for (bool gles : order) {
    if (kInBrowser && !gles) continue;
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // No stencil: nothing draws with one, and a software rasteriser clears a depth buffer with a
    // stencil in it by a slow path that keeps the stencil's bits (an eighth of a frame).
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    window_ = SDL_CreateWindow(def.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window_) {
      errors += std::string(gles ? " OpenGL ES 3.0: " : " OpenGL 3.3: ") + SDL_GetError() + ".";
      continue;
    }
    if (TryContext()) break;
    errors += std::string(gles ? " OpenGL ES 3.0: " : " OpenGL 3.3 core: ") + SDL_GetError() + ".";
    SDL_DestroyWindow(window_);
    window_ = nullptr;
  }
  if (!context_) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    videoInit_ = false;
    throw DesktopError("desktop: no OpenGL 3.3 or OpenGL ES 3.0 context on this display." + errors +
                       " Install Mesa's drivers (libgl1-mesa-dri) or update the graphics driver." + kHeadlessHint);
  }
  gles_ = !GlIsDesktop();
  const char* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const char* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  version_ = std::string(v ? v : "?") + " (" + (r ? r : "?") + ")";
}

bool Window::TryContext() {
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) return false;
  SDL_GL_MakeCurrent(window_, context_);
  // Some drivers hand out an older context than asked; check what we got.
  int version = GlVersion();
  bool desktop = GlIsDesktop();
  if ((desktop && version >= 33) || (!desktop && version >= 30)) return true;
  SDL_SetError("the driver offers only %s %d.%d", desktop ? "OpenGL" : "OpenGL ES", version / 10, version % 10);
  SDL_GL_DeleteContext(context_);
  context_ = nullptr;
  return false;
}

Window::~Window() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

SDL_Point Window::WindowSize() const {
  SDL_Point p{0, 0};
  SDL_GetWindowSize(window_, &p.x, &p.y);
  return p;
}

SDL_Point Window::DrawableSize() const {
  SDL_Point p{0, 0};
  SDL_GL_GetDrawableSize(window_, &p.x, &p.y);
  return p;
}

void Window::ToggleFullscreen() {
  bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void Window::Swap() {
  SDL_GL_SwapWindow(window_);
  if (offscreen_) glFinish();
}

bool Window::SetVsync(bool on) { return SDL_GL_SetSwapInterval(on ? 1 : 0) == 0; }

}  // namespace engine::desktop
