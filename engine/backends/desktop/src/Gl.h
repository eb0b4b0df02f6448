// The GL API the desktop backend draws with: libepoxy natively (desktop OpenGL 3.3 core or
// OpenGL ES 3.0, whichever the driver gave), emscripten's OpenGL ES 3.0 over WebGL 2 in the
// browser build. Code outside this file includes this header, never a GL header itself.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>

#include <cstdio>
#else
#include <epoxy/gl.h>
#endif

namespace engine::desktop {

// The current context is desktop OpenGL rather than OpenGL ES.
inline bool GlIsDesktop() {
#ifdef __EMSCRIPTEN__
  return false;  // WebGL 2 is OpenGL ES 3.0
#else
  return epoxy_is_desktop_gl();
#endif
}

// The current context's version times ten (33 for 3.3, 30 for ES 3.0).
inline int GlVersion() {
#ifdef __EMSCRIPTEN__
  // "OpenGL ES 3.0 (WebGL 2.0 ...)"; glGetIntegerv(GL_MAJOR_VERSION) is the same number.
  int major = 0, minor = 0;
  const auto* text = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  if (!text || std::sscanf(text, "OpenGL ES %d.%d", &major, &minor) != 2) return 0;
  return major * 10 + minor;
#else
  return epoxy_gl_version();
#endif
}

}  // namespace engine::desktop
