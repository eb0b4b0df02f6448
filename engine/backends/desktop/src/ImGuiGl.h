// Picks the Dear ImGui OpenGL renderer build that matches the context: desktop core or ES 3.
#pragma once

#include <imgui.h>

// Both renderer builds are declared here under distinct names, so one program can hold the two and
// choose between them at run time.
bool ImGui_ImplOpenGL3_Init(const char* glsl_version);
void ImGui_ImplOpenGL3_Shutdown();
void ImGui_ImplOpenGL3_NewFrame();
void ImGui_ImplOpenGL3_RenderDrawData(ImDrawData* draw_data);
bool ImGui_ImplOpenGL3_CreateFontsTexture();
void ImGui_ImplOpenGL3_DestroyFontsTexture();
bool ImGui_ImplOpenGLES3_Init(const char* glsl_version);
void ImGui_ImplOpenGLES3_Shutdown();
void ImGui_ImplOpenGLES3_NewFrame();
void ImGui_ImplOpenGLES3_RenderDrawData(ImDrawData* draw_data);
bool ImGui_ImplOpenGLES3_CreateFontsTexture();
void ImGui_ImplOpenGLES3_DestroyFontsTexture();

namespace engine::desktop {

// A table of one renderer's entry points. Callers go through it, so init, the per-frame calls and
// shutdown all reach the same build; mixing builds would use a backend that was never initialised.
struct ImGuiRenderer {
  bool (*init)(const char*);
  void (*shutdown)();
  void (*newFrame)();
  void (*render)(ImDrawData*);
  bool (*createFonts)();
  void (*destroyFonts)();

  // Returns the table by value and calls nothing in it; init is still up to the caller.
  static ImGuiRenderer For(bool gles) {
    const ImGuiRenderer es3{ImGui_ImplOpenGLES3_Init,
                            ImGui_ImplOpenGLES3_Shutdown,
                            ImGui_ImplOpenGLES3_NewFrame,
                            ImGui_ImplOpenGLES3_RenderDrawData,
                            ImGui_ImplOpenGLES3_CreateFontsTexture,
                            ImGui_ImplOpenGLES3_DestroyFontsTexture};
#ifdef __EMSCRIPTEN__
    (void)gles;  // WebGL 2: the browser build compiles only the OpenGL ES 3 renderer
    return es3;
#else
    // Only desktop builds have this choice, so the desktop names must stay out of the browser
    // branch.
    if (gles) return es3;
    return {
        ImGui_ImplOpenGL3_Init,           ImGui_ImplOpenGL3_Shutdown,           ImGui_ImplOpenGL3_NewFrame,
        ImGui_ImplOpenGL3_RenderDrawData, ImGui_ImplOpenGL3_CreateFontsTexture, ImGui_ImplOpenGL3_DestroyFontsTexture};
#endif
  }
};

}  // namespace engine::desktop
