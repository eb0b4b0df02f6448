/*
 * Turns the frame's GUI draw calls into Dear ImGui draw-list commands. Prepare goes over the texts
 * first and asks for their fonts at the scaled sizes, because PaintText only looks fonts up and
 * skips a text whose font it does not find. Paint then walks the calls in list order, so later
 * ones cover earlier ones, and scales each rectangle before handing it to the text or material
 * painter. Style lengths such as padding and font size are scaled inside PaintText.
 */
#include "GuiPainter.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "Fonts.h"
#include "Textures.h"

namespace engine::desktop {
namespace {

// Clamps before packing, since ButtonFill can push a channel past 1: 0.95 under the pointer
// becomes 1.064 and is drawn as 1.
ImU32 ToImColor(Color c) {
  return ImGui::ColorConvertFloat4ToU32(ImVec4(std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f),
                                               std::clamp(c.b, 0.0f, 1.0f), std::clamp(c.a, 0.0f, 1.0f)));
}

// Dear ImGui carries a GL texture name in its pointer-typed texture id.
ImTextureID TextureId(const Texture& t) {
  return reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(t.id));  // NOLINT(performance-no-int-to-ptr)
}

// Column and Row rely on the anchors being numbered row by row: 5 gives column 2 and row 1, the
// right end of the middle row.
int Column(TextAnchor a) { return static_cast<int>(a) % 3; }  // 0 left, 1 centre, 2 right
int Row(TextAnchor a) { return static_cast<int>(a) / 3; }     // 0 upper, 1 middle, 2 lower

}  // namespace

Color GuiPainter::ButtonFill(const GuiDrawCall& call) {
  Color c = call.style.background;
  // Pressed wins over hovered, so a held button darkens even with the pointer on it: 0.5 becomes
  // 0.39, not 0.56. Alpha is left alone.
  float k = call.pressed ? 0.78f : call.hovered ? 1.12f : 1.0f;
  return {c.r * k, c.g * k, c.b * k, c.a};
}

bool GuiPainter::Prepare(const std::vector<GuiDrawCall>& calls, float scale) {
  bool rebuild = false;
  // The |= does not short-circuit, so later texts are still registered after one has asked for a
  // rebuild.
  for (const GuiDrawCall& c : calls)
    if (!c.text.empty()) rebuild |= fonts_.Want(c.style.font, c.style.fontSize * scale, c.text);
  return rebuild;
}

void GuiPainter::Paint(ImDrawList& list, const std::vector<GuiDrawCall>& calls, float scale) {
  for (const GuiDrawCall& c : calls) {
    ImVec2 min(c.rect.x * scale, c.rect.y * scale);
    ImVec2 max((c.rect.x + c.rect.width) * scale, (c.rect.y + c.rect.height) * scale);
    switch (c.kind) {
      case GuiDrawCall::Kind::Box:
      case GuiDrawCall::Kind::Button: {
        Color fill = c.kind == GuiDrawCall::Kind::Button ? ButtonFill(c) : c.style.background;
        if (!c.style.backgroundTexture.empty()) {
          // A texture stretched over the rectangle, tinted by the background colour when it has one.
          Color tint = fill.a > 0 ? fill : Color{1, 1, 1, 1};
          list.AddImage(TextureId(textures_.Get(c.style.backgroundTexture)), min, max, ImVec2(0, 0), ImVec2(1, 1),
                        ToImColor(tint));
        } else if (fill.a > 0) {
          list.AddRectFilled(min, max, ToImColor(fill));
        }
        // Added after the background so that the label lies on top of it.
        PaintText(list, min, max, c.text, c.style, scale);
        break;
      }
      case GuiDrawCall::Kind::Text:
        PaintText(list, min, max, c.text, c.style, scale);
        break;
      case GuiDrawCall::Kind::Texture:
      case GuiDrawCall::Kind::Image:
        PaintMaterial(list, min, max, c.material);
        break;
    }
  }
}

void GuiPainter::PaintMaterial(ImDrawList& list, ImVec2 min, ImVec2 max, const Material& material) {
  // An empty texture name falls back to the white texture, which makes the quad a plain fill in
  // the material's colour.
  const Texture& tex = material.texture.empty() ? textures_.White() : textures_.Get(material.texture);
  ImU32 col = ToImColor(material.color);
  float degrees = material.GetFloat("_RotationAngle", 0);
  if (std::fabs(degrees) < 1e-4f) {
    list.AddImage(TextureId(tex), min, max, ImVec2(0, 0), ImVec2(1, 1), col);
    return;
  }
  // Positive angles turn clockwise on screen (y points down), about the rectangle's centre.
  float a = degrees * 3.14159265358979f / 180.0f, cs = std::cos(a), sn = std::sin(a);
  ImVec2 c((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f);
  float hx = (max.x - min.x) * 0.5f, hy = (max.y - min.y) * 0.5f;
  // Rotates an offset from the centre. At 90 degrees the upper left corner (-hx, -hy) lands at
  // (hy, -hx), the upper right, and keeps its texture coordinate (0, 0).
  auto at = [&](float x, float y) { return ImVec2(c.x + x * cs - y * sn, c.y + x * sn + y * cs); };
  list.AddImageQuad(TextureId(tex), at(-hx, -hy), at(hx, -hy), at(hx, hy), at(-hx, hy), ImVec2(0, 0), ImVec2(1, 0),
                    ImVec2(1, 1), ImVec2(0, 1), col);
}

void GuiPainter::PaintText(ImDrawList& list, ImVec2 min, ImVec2 max, const std::string& text, const GuiStyle& style,
                           float scale) {
  if (text.empty()) return;
  float size = style.fontSize * scale;
  ImFont* font = fonts_.Find(style.font, size);
  if (!font || size <= 0) return;
  ImVec2 inMin(min.x + style.padding.left * scale, min.y + style.padding.top * scale);
  ImVec2 inMax(max.x - style.padding.right * scale, max.y - style.padding.bottom * scale);
  // Padding wider than the box gives 0 rather than a negative width, which also turns wrapping off
  // below.
  float width = std::max(0.0f, inMax.x - inMin.x);

  // Break into lines first so each one can be aligned on its own.
  struct Line {
    const char* begin;
    const char* end;
    float width;
  };
  std::vector<Line> lines;
  const char* s = text.data();
  const char* end = s + text.size();
  // The wrap call takes a ratio to the font's own size, while the measuring calls take pixels: a
  // font of size 32 drawn at 16 gives 0.5.
  float fontScale = size / font->FontSize;
  while (s < end) {
    const char* lineEnd = static_cast<const char*>(std::memchr(s, '\n', static_cast<std::size_t>(end - s)));
    if (!lineEnd) lineEnd = end;
    const char* cut = lineEnd;
    if (style.wordWrap && width > 0) {
      cut = font->CalcWordWrapPositionA(fontScale, s, lineEnd, width);
      if (cut == s) cut = s + 1;  // a word wider than the box still advances
      // On an empty line the forced step above would swallow the newline; pulling back to lineEnd
      // keeps it for the skip at the loop's end. So "a\n\nb" yields three lines, the middle one
      // empty.
      if (cut > lineEnd) cut = lineEnd;
    }
    float w = font->CalcTextSizeA(size, FLT_MAX, 0, s, cut).x;
    const char* lastEnd = cut;
    while (lastEnd > s && (lastEnd[-1] == ' ')) --lastEnd;  // trailing blanks do not count for alignment
    if (lastEnd != cut) w = font->CalcTextSizeA(size, FLT_MAX, 0, s, lastEnd).x;
    lines.push_back({s, lastEnd, w});
    s = cut;
    while (s < lineEnd && *s == ' ') ++s;
    // A wrapped line stops short of lineEnd and continues there on the next pass. A newline at the
    // very end of the text adds no empty line.
    if (s == lineEnd && lineEnd < end) ++s;  // past the newline
  }

  float lineHeight = size;
  float total = lineHeight * static_cast<float>(lines.size());
  float y = inMin.y;
  int row = Row(style.alignment), col = Column(style.alignment);
  // Two lines of 20 in an inner height of 100 start 30 down when centred and 60 down when lower.
  // Text taller than the box starts above it and is cut by the clip.
  if (row == 1) y = inMin.y + (inMax.y - inMin.y - total) * 0.5f;
  if (row == 2) y = inMax.y - total;
  ImU32 color = ToImColor(style.textColor);
  // Clips to the whole rectangle, not the padded one, so long text may run into the padding but
  // not outside the box.
  ImVec4 clip(min.x, min.y, max.x, max.y);
  for (const Line& line : lines) {
    float x = inMin.x;
    if (col == 1) x = inMin.x + (width - line.width) * 0.5f;
    if (col == 2) x = inMax.x - line.width;
    // Whole pixels keep the baked glyphs sharp.
    list.AddText(font, size, ImVec2(std::round(x), std::round(y)), color, line.begin, line.end, 0, &clip);
    y += lineHeight;
  }
}

}  // namespace engine::desktop
