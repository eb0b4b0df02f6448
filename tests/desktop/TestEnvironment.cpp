// Process-wide settings for the desktop tests, applied before any test touches SDL.
#include <dlfcn.h>

#include <cstdlib>
#include <initializer_list>

namespace {

// No X server needed: SDL's offscreen driver renders through EGL (Mesa's llvmpipe on CI).
// A developer may still point SDL_VIDEODRIVER elsewhere (x11 under Xvfb, say).
const bool kVideoDriver = [] {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  // SDL and the GL vendor library load the driver at run time and unload it again; pinning
  // them keeps their code mapped until exit, so the sanitizer build can name (and skip) the
  // few allocations the driver never frees.
  for (const char* lib :
       {"libEGL.so.1", "libEGL_mesa.so.0", "libGL.so.1", "libGLX_mesa.so.0", "libGLESv2.so.2", "libglapi.so.0",
        "libgbm.so.1", "swrast_dri.so", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
    dlopen(lib, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
  return true;
}();

}  // namespace

// The GL driver keeps allocations for the life of the process (shader compiler caches and
// the like); they are not ours to free, so the sanitizer build's leak check skips them.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libEGL_mesa\nleak:libGLX_mesa\nleak:swrast_dri\nleak:libgallium\nleak:libLLVM\n"
         "leak:libglapi\nleak:libSDL2\nleak:libdbus\nleak:libX11\n";
}
