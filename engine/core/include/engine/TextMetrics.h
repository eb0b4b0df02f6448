// Text measurement with the font files the desktop paints with, so that layout decisions made
// without a window (shrinking a label to fit its button, tests, CI) agree with the screen.
//
//   TextWidth     the width of one line of text at a pixel size
//   LayOutText    the lines a text breaks into inside a width, and the block they make
//   FitFontSize   the largest pixel size, down to a minimum, at which a text fits a box
//
// Widths are glyph advances scaled to the pixel size (the size is the line height, ascent to
// descent), without kerning: the way the desktop's GUI sets a line. Wrapping breaks at blanks and
// at line feeds; a word wider than the whole width is cut between characters, and the block says
// so. The fonts are the desktop's: "" (or "DejaVuSans") is DejaVu Sans, "Bold" its bold face, a
// path names a file; an unknown name measures with DejaVu Sans. When a font file is missing the
// widths are estimated (and the log says so once), so nothing here ever fails.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace engine {

// A laid-out text.
struct TextBlock {
  // The lines, in order.
  std::vector<std::string> lines;
  float width = 0;        // the widest line, trailing blanks left out
  float height = 0;       // lines * line height
  bool wordsCut = false;  // a word did not fit the width on a line of its own
};

// The width of `text` set on one line at `pixels`; line feeds are read as blanks.
float TextWidth(std::string_view text, float pixels, const std::string& font = {});

// The lines of `text` at `pixels`. `wrapWidth` <= 0 keeps every paragraph on one line.
TextBlock LayOutText(std::string_view text, float pixels, float wrapWidth, const std::string& font = {});

// True when `text` at `pixels` fits `box` (width, height): no word cut, every line and the
// whole block inside. Without wrapping each paragraph stays on one line.
bool TextFits(std::string_view text, float pixels, Vec2 box, bool wordWrap = true, const std::string& font = {});

// The largest size in [minPixels, maxPixels] at which the text fits `box`, to a tenth of a pixel;
// minPixels when even that does not fit, maxPixels when that already does.
float FitFontSize(std::string_view text, float maxPixels, float minPixels, Vec2 box, bool wordWrap = true,
                  const std::string& font = {});

// Whether the named font's file could be read (false: its widths are estimates).
bool FontMeasurable(const std::string& font = {});

}  // namespace engine
