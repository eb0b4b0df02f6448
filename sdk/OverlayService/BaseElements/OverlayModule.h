// OverlayModule: the base of every element the SDK's overlay draws, and the two small helpers
// every module shares: a style slot and the overlay's view of the localization asset.
#pragma once

#include <memory>
#include <string>

#include "Interfaces/Language/LanguageType.h"
#include "Modules/Core/ElementStyle.h"
#include "OverlayService/ResponsiveValues.h"

namespace tarsa {

// What the overlay reads from the localization asset: one text per key and language, and the
// font for a language ("" = the base font).
class IOverlayLocalization {
 public:
  virtual ~IOverlayLocalization() = default;
  virtual std::string Text(const std::string& key, LanguageType language) const = 0;
  virtual std::string Font(LanguageType language) const = 0;
};

// One style of a module. Until the module is localized it is the module's own empty style;
// afterwards it is the runtime assets' shared style itself, so what the module writes into it
// (font, font size, padding) every other user of that style sees.
class StyleSlot {
 public:
  engine::GuiStyle& Get() { return shared_ ? shared_->style : own_.style; }
  const engine::GuiStyle& Get() const { return shared_ ? shared_->style : own_.style; }
  void Take(ElementStyle& shared) { shared_ = &shared; }
  bool IsShared() const { return shared_ != nullptr; }

 private:
  ElementStyle own_;
  ElementStyle* shared_ = nullptr;
};

class OverlayModule {
 public:
  virtual ~OverlayModule() = default;

  // Takes the module's styles and texts for `language`.
  virtual void Localize(LanguageType language) = 0;
  // Recomputes rectangles and font sizes for this frame's screen.
  virtual void Recalculate(const ResponsiveValues& responsiveValues) = 0;
  // Draws with the immediate-mode GUI; nothing while not visible.
  virtual void Draw() = 0;

  bool Visible = false;
};

}  // namespace tarsa
