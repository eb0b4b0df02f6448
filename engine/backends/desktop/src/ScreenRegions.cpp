#include "ScreenRegions.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::desktop {
namespace {

// Depth rounds to the far plane's value this close to it (z / w in clip space), well within
// what a 24-bit depth buffer or float rounding can tell apart.
constexpr float kFarMargin = 1e-5f;

Vec4 ToClip(const Mat4& viewProj, Vec3 p) { return viewProj * Vec4{p.x, p.y, p.z, 1}; }

Vec4 Lerp(Vec4 a, Vec4 b, float t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
}

// In front of the near plane (z >= -w in OpenGL's clip space).
float NearDistance(Vec4 c) { return c.z + c.w; }

// Keeps the part of a convex polygon where distance(vertex) >= 0 (one Sutherland-Hodgman step).
template <class Distance>
void KeepInside(std::vector<Vec4>& polygon, Distance distance) {
  std::vector<Vec4> kept;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    Vec4 a = polygon[i], b = polygon[(i + 1) % polygon.size()];
    float da = distance(a), db = distance(b);
    if (da >= 0) kept.push_back(a);
    if ((da >= 0) != (db >= 0)) kept.push_back(Lerp(a, b, da / (da - db)));
  }
  polygon.swap(kept);
}

struct WindowPoint {
  float x, y;
};

WindowPoint ToWindow(Vec4 c, int width, int height) {
  return {(c.x / c.w * 0.5f + 0.5f) * static_cast<float>(width),
          (c.y / c.w * 0.5f + 0.5f) * static_cast<float>(height)};
}

}  // namespace

PixelRect UncoveredRows(const Mat4& viewProj, std::span<const std::array<Vec3, 4>> quads, int width, int height) {
  std::vector<bool> covered(static_cast<std::size_t>(std::max(height, 0)), false);
  std::vector<Vec4> clip;
  std::vector<WindowPoint> polygon;
  const float left = -1, right = static_cast<float>(width) + 1;  // a pixel beyond each edge
  for (const auto& quad : quads) {
    clip.clear();
    for (Vec3 corner : quad) clip.push_back(ToClip(viewProj, corner));
    KeepInside(clip, NearDistance);
    KeepInside(clip, [](Vec4 c) { return c.w * (1 - kFarMargin) - c.z; });
    if (clip.size() < 3) continue;
    polygon.clear();
    for (Vec4 c : clip) polygon.push_back(ToWindow(c, width, height));
    for (int y = 0; y < height; ++y) {
      // Pixels are covered where their centres are: the row's centre line across the polygon.
      const float yc = static_cast<float>(y) + 0.5f;
      float lo = std::numeric_limits<float>::max(), hi = std::numeric_limits<float>::lowest();
      for (std::size_t i = 0; i < polygon.size(); ++i) {
        WindowPoint a = polygon[i], b = polygon[(i + 1) % polygon.size()];
        if ((a.y < yc) == (b.y < yc) && a.y != yc && b.y != yc) continue;
        float x = a.y == b.y ? a.x : a.x + (yc - a.y) * (b.x - a.x) / (b.y - a.y);
        float x2 = a.y == b.y ? b.x : x;
        lo = std::min({lo, x, x2});
        hi = std::max({hi, x, x2});
      }
      if (lo <= left && hi >= right) covered[static_cast<std::size_t>(y)] = true;
    }
  }
  auto first = std::find(covered.begin(), covered.end(), false);
  if (first == covered.end()) return {};
  auto last = std::find(covered.rbegin(), covered.rend(), false);
  int y0 = static_cast<int>(first - covered.begin()), y1 = height - static_cast<int>(last - covered.rbegin());
  return {0, std::max(y0 - 1, 0), width, std::min(y1 + 1, height)};
}

PixelRect ScreenBounds(const Mat4& viewProj, std::span<const Vec3> points, int width, int height) {
  float x0 = std::numeric_limits<float>::max(), y0 = x0;
  float x1 = std::numeric_limits<float>::lowest(), y1 = x1;
  auto add = [&](Vec4 c) {
    if (c.w <= 1e-6f) return;
    WindowPoint p = ToWindow(c, width, height);
    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  };
  std::vector<Vec4> clip;
  clip.reserve(points.size());
  for (Vec3 p : points) clip.push_back(ToClip(viewProj, p));
  // The hull's part in front of the near plane: its points there, and where the segments between
  // a point in front and one behind cross the plane (the hull's own edges among them).
  for (std::size_t i = 0; i < clip.size(); ++i) {
    float di = NearDistance(clip[i]);
    if (di >= 0) add(clip[i]);
    for (std::size_t j = i + 1; j < clip.size(); ++j) {
      float dj = NearDistance(clip[j]);
      if ((di >= 0) != (dj >= 0)) add(Lerp(clip[i], clip[j], di / (di - dj)));
    }
  }
  if (x0 > x1) return {};
  // Kept in float until cut to the viewport: a point near the eye can project very far out.
  auto cut = [](float v, int size) { return static_cast<int>(std::clamp(v, 0.0f, static_cast<float>(size))); };
  PixelRect r{cut(std::floor(x0) - 1, width), cut(std::floor(y0) - 1, height), cut(std::ceil(x1) + 1, width),
              cut(std::ceil(y1) + 1, height)};
  return r.Empty() ? PixelRect{} : r;
}

bool AppendShadowFootprint(std::span<const Vec3, 8> corners, Vec3 planePoint, Vec3 planeNormal, Vec3 lightDir,
                           float margin, std::vector<Vec3>& out) {
  const Vec3 n = Normalize(planeNormal), light = Normalize(lightDir);
  const float cosine = Dot(light, n);
  // At a grazing light a shadow stretches by 1 / cosine: past about 87 degrees, anywhere.
  if (std::fabs(cosine) < 0.05f) return false;
  const Vec3 u = Normalize(Cross(n, std::fabs(n.x) < 0.9f ? Vec3{1, 0, 0} : Vec3{0, 1, 0})), v = Cross(n, u);
  // A step across the plane moves a point across the light by at least |cosine| of it.
  const float grow = margin / std::fabs(cosine);
  for (Vec3 c : corners) {
    Vec3 q = c - light * (Dot(c - planePoint, n) / cosine);
    for (float su : {-grow, grow})
      for (float sv : {-grow, grow}) out.push_back(q + u * su + v * sv);
  }
  return true;
}

void MergeRects(std::vector<PixelRect>& rects, std::size_t maxRects) {
  std::erase_if(rects, [](const PixelRect& r) { return r.Empty(); });
  auto bounds = [](const PixelRect& a, const PixelRect& b) {
    return PixelRect{std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
  };
  auto overlap = [](const PixelRect& a, const PixelRect& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
  };
  auto merge = [&](std::size_t i, std::size_t j) {
    rects[i] = bounds(rects[i], rects[j]);
    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
  };
  for (;;) {
    // Overlapping ones first: a merged rectangle can reach others, so look again after each.
    bool merged = false;
    for (std::size_t i = 0; i < rects.size() && !merged; ++i)
      for (std::size_t j = i + 1; j < rects.size() && !merged; ++j)
        if (overlap(rects[i], rects[j])) merge(i, j), merged = true;
    if (merged) continue;
    if (rects.size() <= maxRects) return;
    std::size_t bi = 0, bj = 1;
    long long best = std::numeric_limits<long long>::max();
    for (std::size_t i = 0; i < rects.size(); ++i)
      for (std::size_t j = i + 1; j < rects.size(); ++j) {
        long long added = bounds(rects[i], rects[j]).Area() - rects[i].Area() - rects[j].Area();
        if (added < best) best = added, bi = i, bj = j;
      }
    merge(bi, bj);
  }
}

}  // namespace engine::desktop
