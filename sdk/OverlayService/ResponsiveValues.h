// ResponsiveValues: the overlay's sizes for one frame, derived from the screen size against a
// 1080 x 1920 portrait reference. Rebuilt every frame; nothing is cached or compared.
#pragma once

#include <engine/Gui.h>

namespace tarsa {

struct ResponsiveValues {
  static constexpr float referenceWidth = 1080;
  static constexpr float referenceHeight = 1920;

  float screenWidth = 0, screenHeight = 0;
  float screenCenterX = 0, screenCenterY = 0;
  float scaleRatio = 0;                // min(width / 1080, height / 1920)
  int defaultPadding = 0;              // scaleRatio * 25, truncated
  engine::Padding defaultPaddingRect;  // (left, right, top, bottom) = (pad, pad, 0, pad)
  int defaultFontSize = 0;             // scaleRatio * 55, rounded up
  int headerFontSize = 0;              // scaleRatio * 75, rounded up
  float baseWidth = 0;                 // scaleRatio * 800
  float halfBaseWidth = 0;
  float baseHeight = 0;   // scaleRatio * 200
  float baseLeft = 0;     // screenCenterX - halfBaseWidth
  float baseSpacing = 0;  // scaleRatio * 50

  ResponsiveValues() = default;  // all zero: no frame seen yet
  ResponsiveValues(float screenWidth, float screenHeight);
};

}  // namespace tarsa
