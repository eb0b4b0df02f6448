// The page's canvas in the browser build: the size the page lays it out at (CSS pixels; the
// drawable is that times the device pixel ratio), and whether the device has a touch screen.
#pragma once

#include "PointerCapture.h"

namespace engine::desktop {

// The browser build: a canvas on a page instead of a window. The browser paces the frames
// (requestAnimationFrame), the page sizes the canvas, WebGL 2 is the only GL (OpenGL ES 3.0).
#ifdef __EMSCRIPTEN__
constexpr bool kInBrowser = true;
#else
constexpr bool kInBrowser = false;
#endif

struct CanvasFacts {
  double cssWidth = 0;  // 0 before the page has laid the canvas out
  double cssHeight = 0;
  double pixelRatio = 1;
  bool touchScreen = false;
};

// A narrow portrait canvas (a phone held upright, or a desktop browser window made like one)
// gets the phone layout: at least 5 high for 4 wide. Phones are nearer 9 to 19.5; a square-ish
// window keeps the desktop one.
inline bool PhoneShaped(double cssWidth, double cssHeight) { return cssWidth > 0 && cssHeight * 4 >= cssWidth * 5; }

#ifdef __EMSCRIPTEN__
// The canvas SDL draws on ("#canvas") as the page shows it now.
CanvasFacts ReadCanvas();
// The page's cursor capture of that canvas.
PointerCapture::Page PageCapture();
#endif

}  // namespace engine::desktop
