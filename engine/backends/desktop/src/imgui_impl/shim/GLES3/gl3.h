// Stands in for the system GLES3 header when Dear ImGui's OpenGL3 backend is built for an
// OpenGL ES 3 context natively: every GL entry point comes from libepoxy instead (the browser
// build compiles against emscripten's real GLES3 header). Epoxy also declares
// desktop-only enums; GL_POLYGON_MODE would make the backend query state ES does not have.
#pragma once
#include <epoxy/gl.h>
#undef GL_POLYGON_MODE
