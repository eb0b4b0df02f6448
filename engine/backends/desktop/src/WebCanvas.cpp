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

// clang-format off
// The page may refuse the capture, now (a sandboxed iframe, no gesture) or later (the promise
// rejects): either way the game goes on without it, and says so once.
EM_JS(void, PageRequestCapture, (), {
  var canvas = Module.canvas;
  if (!canvas || typeof canvas.requestPointerLock != "function" || document.pointerLockElement == canvas) return;
  var refused = function(error) {
    if (Module.captureRefused) return;
    Module.captureRefused = true;
    out("browser: the page did not capture the cursor (" + error + "); drag with a mouse button held to look around");
  };
  try {
    var answer = canvas.requestPointerLock();
    if (answer && typeof answer.catch == "function") answer.catch(refused);
  } catch (error) {
    refused(error);
  }
});

EM_JS(void, PageReleaseCapture, (), {
  try {
    if (document.pointerLockElement == Module.canvas) document.exitPointerLock();
  } catch (error) {
  }
});

EM_JS(int, PageHoldsCapture, (), {
  return Module.canvas && document.pointerLockElement == Module.canvas ? 1 : 0;
});
// clang-format on

}  // namespace

PointerCapture::Page PageCapture() { return {&PageRequestCapture, &PageReleaseCapture, [] { return PageHoldsCapture() != 0; }}; }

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
