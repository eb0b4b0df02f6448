// Dear ImGui's OpenGL3 renderer backend for a desktop core context, with GL loaded by libepoxy.
#include <epoxy/gl.h>
#define IMGUI_IMPL_OPENGL_LOADER_CUSTOM
#include IMGUI_IMPL_OPENGL3_SOURCE
