#include "WebCanvas.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>

namespace engine::desktop {
namespace {

// A touch screen, whether or not it has been touched yet (SDL learns of one at the first touch).
// The body is JavaScript that passes through the C preprocessor (and clang-format): no === or
// !==, which come out split in two.
EM_JS(int, PageHasTouchScreen, (), {
  var touch = navigator.maxTouchPoints > 0 || 'ontouchstart' in window;
  return touch ? 1 : 0;
});

}  // namespace

CanvasFacts ReadCanvas() {
  CanvasFacts facts;
  if (emscripten_get_element_css_size("#canvas", &facts.cssWidth, &facts.cssHeight) != EMSCRIPTEN_RESULT_SUCCESS)
    facts.cssWidth = facts.cssHeight = 0;
  facts.pixelRatio = emscripten_get_device_pixel_ratio();
  if (facts.pixelRatio <= 0) facts.pixelRatio = 1;
  facts.touchScreen = PageHasTouchScreen() != 0;
  return facts;
}

}  // namespace engine::desktop
#endif  // __EMSCRIPTEN__
