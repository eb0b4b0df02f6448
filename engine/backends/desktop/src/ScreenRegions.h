// Where on screen a frame's sky and shadows can show, worked out from the geometry before it is
// drawn. A software renderer pays for every pixel a pass covers, also for the ones the depth test
// then throws away, and for every shadow tap a pixel takes, also where no shadow falls: the sky
// is drawn only over the rows the ground leaves open, and the ground takes its taps only inside
// the rectangles where a caster's shadow can land (Renderer::Draw).
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "GlMath.h"
#include "engine/Math.h"

namespace engine::desktop {

// Pixels in window coordinates (origin at the bottom left, as glScissor takes them): columns
// [x0, x1), rows [y0, y1).
struct PixelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool Empty() const { return x1 <= x0 || y1 <= y0; }
  long long Area() const { return Empty() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0); }
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// The band of whole rows of a width x height viewport that holds every pixel none of the
// convex quads (world corners in order, seen through viewProj) covers from its left edge to its
// right: the runs of such rows at the bottom and at the top are left out, less one row each for
// rounding. What the near plane, or the far plane where depth rounds to the far value, cuts off
// a quad does not cover anything. Empty when the quads cover every row.
PixelRect UncoveredRows(const Mat4& viewProj, std::span<const std::array<Vec3, 4>> quads, int width, int height);

// The pixels that can show a point of the convex hull of `points` in front of the near plane,
// grown by a pixel and cut to the viewport; empty when none can.
PixelRect ScreenBounds(const Mat4& viewProj, std::span<const Vec3> points, int width, int height);

// Points whose convex hull holds every point of a plane that a box (its eight corners) can
// shade, light travelling along `lightDir`, to within `margin` metres across the light (the
// shadow filter's reach): each corner carried along the light onto the plane, then widened.
// Appended to `out`. False (nothing appended) when the light runs so nearly along the plane
// that the box may shade any point of it.
bool AppendShadowFootprint(std::span<const Vec3, 8> corners, Vec3 planePoint, Vec3 planeNormal, Vec3 lightDir,
                           float margin, std::vector<Vec3>& out);

// Merges rectangles into their bounds until none overlaps another and at most `maxRects` are
// left (the pair whose merge adds the fewest pixels first); empty ones are dropped.
void MergeRects(std::vector<PixelRect>& rects, std::size_t maxRects);

}  // namespace engine::desktop
