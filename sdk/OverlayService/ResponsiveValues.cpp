/*
 * Scales the overlay's sizes by the tighter of the two screen-to-reference ratios: a 1080 x 960
 * screen gives 0.5, hence a base width of 400 starting at x = 340.
 */
#include "OverlayService/ResponsiveValues.h"

#include <algorithm>
#include <cmath>

namespace tarsa {

ResponsiveValues::ResponsiveValues(float width, float height)
    : screenWidth(width),
      screenHeight(height),
      screenCenterX(width * 0.5f),
      screenCenterY(height * 0.5f),
      scaleRatio(std::min(width / referenceWidth, height / referenceHeight)) {
  defaultPadding = static_cast<int>(scaleRatio * 25);
  const auto pad = static_cast<float>(defaultPadding);
  defaultPaddingRect = engine::Padding{pad, pad, 0, pad};
  // Fonts round up while padding truncates: ratio 0.5 gives 28, 38 and 12.
  defaultFontSize = static_cast<int>(std::ceil(scaleRatio * 55));
  headerFontSize = static_cast<int>(std::ceil(scaleRatio * 75));
  baseWidth = scaleRatio * 800;
  halfBaseWidth = baseWidth * 0.5f;
  baseHeight = scaleRatio * 200;
  baseLeft = screenCenterX - halfBaseWidth;
  baseSpacing = scaleRatio * 50;
}

}  // namespace tarsa
