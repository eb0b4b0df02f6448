// Dear ImGui's SDL2 platform backend, compiled from the copy libimgui-dev installs.
#include IMGUI_IMPL_SDL_SOURCE
