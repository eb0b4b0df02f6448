// Paints the frame's GUI draw list with Dear ImGui's draw lists: boxes, buttons, texts and
// textures in the engine's screen pixels, scaled to the drawable by `scale` (phone emulation and
// high-DPI screens draw at more or fewer pixels than the engine's screen has).
#pragma once

#include <imgui.h>

#include <vector>

#include "engine/Gui.h"

namespace engine::desktop {

class FontLibrary;
class Textures;

class GuiPainter {
 public:
  GuiPainter(FontLibrary& fonts, Textures& textures) : fonts_(fonts), textures_(textures) {}

  // Tells the font library every text and size in the list; true when its atlas must be rebuilt
  // before painting (outside an ImGui frame).
  bool Prepare(const std::vector<GuiDrawCall>& calls, float scale);
  void Paint(ImDrawList& list, const std::vector<GuiDrawCall>& calls, float scale);

  // Fill colour of a button: its style background, lighter under the pointer, darker held down.
  static Color ButtonFill(const GuiDrawCall& call);

 private:
  void PaintText(ImDrawList& list, ImVec2 min, ImVec2 max, const std::string& text, const GuiStyle& style, float scale);
  void PaintMaterial(ImDrawList& list, ImVec2 min, ImVec2 max, const Material& material);

  FontLibrary& fonts_;
  Textures& textures_;
};

}  // namespace engine::desktop
