// The overlay's six layout bases: where each kind of element sits on the screen and how it is
// drawn. Concrete modules (OverlayModules/) add texts, styles and button actions.
//
// [SECTION] Geometry, with h = baseHeight, s = baseSpacing, w = baseWidth, left = baseLeft,
//           cx, cy = the screen centre, r = scaleRatio (rectangles are x, y, width, height)
//   CountdownNotification  (screenWidth - w, screenHeight - 2h, w, h): bottom right
//   LoadingMessage         header (0, cy - font - s, screenWidth, font);
//                          circle (cx - 50r, cy - 50r + font + s, 100r, 100r)
//   PopupOneButton         message (left, cy - 1.25h - 1.5s, w, 2h); button (left, cy + 0.25h + 1.5s, w, h)
//   PopupTwoButtons        message (left, cy - 2h - s, w, 2h); buttons at cy and cy + h + s
//   PopupThreeButtons      a 5h + 3s block centred on cy: message 2h, then three buttons
//   ShadowMessage          the whole screen
#pragma once

#include <engine/Gui.h>

#include <string>

#include "OverlayService/BaseElements/OverlayModule.h"

namespace tarsa {

class RuntimeAssets;

class CountdownNotification : public OverlayModule {
 public:
  void Recalculate(const ResponsiveValues& rv) override;
  void Draw() override;

  std::string notificationText;
  StyleSlot notificationStyle;
  engine::Rect notificationRect;
};

class LoadingMessage : public OverlayModule {
 public:
  // Rotation speed of the circle in radians per second of real time.
  static constexpr float rotationSpeed = 4.0f;

  explicit LoadingMessage(std::shared_ptr<RuntimeAssets> runtimeAssets);
  // Also turns the circle, visible or not, and writes the angle into the shared material.
  void Recalculate(const ResponsiveValues& rv) override;
  void Draw() override;

  std::shared_ptr<RuntimeAssets> runtimeAssets;
  std::string loadingCircleTexture;
  engine::Material* loadingCircleMaterial;  // the runtime assets' material itself
  std::string headerText;
  StyleSlot headerStyle;
  StyleSlot circleStyle;
  engine::Rect headerRect;
  engine::Rect circleRect;
  float circleRotation = 0;  // radians
};

class PopupOneButton : public OverlayModule {
 public:
  void Recalculate(const ResponsiveValues& rv) override;
  void Draw() override;
  virtual void OnButtonClick() = 0;

  std::string messageText;
  StyleSlot messageStyle;
  std::string buttonText;
  StyleSlot buttonStyle;
  engine::Rect messageRect;
  engine::Rect buttonRect;
};

class PopupTwoButtons : public OverlayModule {
 public:
  void Recalculate(const ResponsiveValues& rv) override;
  void Draw() override;
  virtual void OnFirstButtonClick() = 0;
  virtual void OnSecondButtonClick() = 0;

  std::string messageText;
  std::string firstButtonText;
  std::string secondButtonText;
  StyleSlot messageStyle;
  StyleSlot firstButtonStyle;
  StyleSlot secondButtonStyle;
  engine::Rect messageRect;
  engine::Rect firstButtonRect;
  engine::Rect secondButtonRect;
};

class PopupThreeButtons : public OverlayModule {
 public:
  void Recalculate(const ResponsiveValues& rv) override;
  void Draw() override;
  virtual void OnFirstButtonClick() = 0;
  virtual void OnSecondButtonClick() = 0;
  virtual void OnThirdButtonClick() = 0;

  std::string messageText;
  std::string firstButtonText;
  std::string secondButtonText;
  std::string thirdButtonText;
  StyleSlot messageStyle;
  StyleSlot firstButtonStyle;
  StyleSlot secondButtonStyle;
  StyleSlot thirdButtonStyle;
  engine::Rect messageRect;
  engine::Rect firstButtonRect;
  engine::Rect secondButtonRect;
  engine::Rect thirdButtonRect;
};

class ShadowMessage : public OverlayModule {
 public:
  void Recalculate(const ResponsiveValues& rv) override;
  void Draw() override;

  std::string shadowText;
  StyleSlot shadowStyle;
  engine::Rect shadowRect;
};

}  // namespace tarsa
