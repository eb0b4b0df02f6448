// Process-wide settings for the desktop tests, applied before any test touches SDL.
#include <cstdlib>

namespace {

// No X server needed: SDL's offscreen driver renders through EGL (Mesa's llvmpipe on CI).
// A developer may still point SDL_VIDEODRIVER elsewhere (x11 under Xvfb, say).
const bool kVideoDriver = [] {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  return true;
}();

}  // namespace

// The GL driver keeps allocations for the life of the process (shader compiler caches and
// the like); they are not ours to free, so the sanitizer build's leak check skips them.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libEGL_mesa\nleak:libGLX_mesa\nleak:swrast_dri\nleak:libgallium\nleak:libLLVM\n"
         "leak:libglapi\nleak:libSDL2\nleak:libdbus\nleak:libX11\n";
}
