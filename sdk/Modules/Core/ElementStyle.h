// ElementStyle: one immediate-mode GUI style of the SDK's overlay, as authored in the runtime
// assets. It converts implicitly to the engine's style so drawing code passes it straight on.
#pragma once

#include <engine/Data.h>
#include <engine/Gui.h>

namespace tarsa {

class SettingsReader;

struct ElementStyle {
  engine::GuiStyle style;

  operator const engine::GuiStyle&() const { return style; }  // NOLINT: implicit on purpose

  // Fields: "font", "fontSize", "padding" {left, right, top, bottom}, "textColor" and
  // "background" as [r, g, b, a], "backgroundTexture", "alignment" (e.g. "MiddleCenter"),
  // "wordWrap". Missing fields keep the engine's defaults.
  static ElementStyle FromJson(SettingsReader& reader);
};

}  // namespace tarsa
