/*
 * Reads one authored style field by field into the engine's style, with padding and alignment
 * handled separately.
 */
#include "Modules/Core/ElementStyle.h"

#include <array>
#include <string_view>
#include <utility>

#include "Modules/Core/SettingsReader.h"

namespace tarsa {
namespace {}  // namespace

ElementStyle ElementStyle::FromJson(SettingsReader& reader) {
  ElementStyle e;
  // An alias, so every read below writes straight into the returned element.
  engine::GuiStyle& s = e.style;
  reader.Read("font", s.font);
  reader.Read("fontSize", s.fontSize);
  if (const engine::Json* padding = reader.Find("padding")) {
    // Padding gets its own reader, so a misspelt side is refused within that object.
    SettingsReader p = reader.Child("padding", *padding);
    p.Read("left", s.padding.left);
    p.Read("right", s.padding.right);
    p.Read("top", s.padding.top);
    p.Read("bottom", s.padding.bottom);
    p.RejectUnknownFields();
  }
  reader.Read("textColor", s.textColor);
  reader.Read("background", s.background);
  reader.Read("backgroundTexture", s.backgroundTexture);
  std::string alignment;
  reader.Read("alignment", alignment);
  if (!alignment.empty()) {
    bool found = false;
    // Names must match exactly, including case: "MiddleCenter" is found, "middlecenter" is not and
    // ends in Fail.
    for (const auto& [anchor, name] : engine::EnumNames<engine::TextAnchor>::values)
      if (name == alignment) {
        s.alignment = anchor;
        found = true;
      }
    if (!found) reader.Fail("alignment", "unknown value '" + alignment + "'");
  }
  reader.Read("wordWrap", s.wordWrap);
  reader.RejectUnknownFields();
  return e;
}

}  // namespace tarsa
