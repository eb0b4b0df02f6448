/*
 * Draws a caption box and a button on every GUI pass and keeps no widget state beyond the click
 * count. A press writes straight to the engine's shadow setting, which is also where the button's
 * label is read from, so the two cannot drift apart.
 */
#include "DemoPanel.h"

#include "engine/Engine.h"
#include "engine/Registry.h"

namespace engine::desktop {

std::string DemoPanel::ButtonText(int shadowQuality) {
  switch (static_cast<ShadowQuality>(shadowQuality)) {
    case ShadowQuality::All:
      return "Shadows: soft";
    case ShadowQuality::HardOnly:
      return "Shadows: hard";
    case ShadowQuality::Disable:
      return "Shadows: off";
  }
  // Reached only by a number that matches none of the three cases.
  return "Shadows";
}

void DemoPanel::OnGui() {
  Engine& engine = GetEngine();
  GuiStyle box;
  box.fontSize = fontSize;
  box.background = {0.08f, 0.09f, 0.12f, 0.82f};
  box.textColor = {1, 1, 1, 1};
  box.padding = {16, 16, 10, 10};
  box.alignment = TextAnchor::MiddleLeft;
  // Built before the button is handled, so a click shows in the count from the next pass.
  std::string text = caption + "\nclicks: " + std::to_string(clicks);
  engine.Gui().Box({boxPosition.x, boxPosition.y, boxSize.x, boxSize.y}, text, box);

  GuiStyle button = box;
  button.background = {0.95f, 0.55f, 0.12f, 1};
  button.textColor = {0.05f, 0.05f, 0.05f, 1};
  button.alignment = TextAnchor::MiddleCenter;
  // A reference, so the assignment below changes the engine's own setting.
  ShadowQuality& q = engine.Quality().shadows;
  if (engine.Gui().Button({buttonPosition.x, buttonPosition.y, buttonSize.x, buttonSize.y},
                          ButtonText(static_cast<int>(q)), button)) {
    ++clicks;
    // Soft goes to hard, hard to off, and anything else back to soft.
    q = q == ShadowQuality::All        ? ShadowQuality::HardOnly
        : q == ShadowQuality::HardOnly ? ShadowQuality::Disable
                                       : ShadowQuality::All;
  }
}

void RegisterDesktopComponents() {
  ComponentRegistry::Instance()
      .Register<DemoPanel>("DesktopDemoPanel")
      .Field("boxPosition", &DemoPanel::boxPosition)
      .Field("boxSize", &DemoPanel::boxSize)
      .Field("buttonPosition", &DemoPanel::buttonPosition)
      .Field("buttonSize", &DemoPanel::buttonSize)
      .Field("caption", &DemoPanel::caption)
      .Field("fontSize", &DemoPanel::fontSize);
}

}  // namespace engine::desktop
