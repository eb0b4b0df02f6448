#include "Effects.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine::desktop {
namespace {

constexpr float kGravity = 9.81f;
constexpr float kSparkStreak = 0.035f;  // seconds of a spark's flight its streak covers

// A pseudo-random unit direction per particle, the same every frame of a burst.
Vec3 ParticleDirection(int i) {
  auto hash = [](std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return static_cast<float>(x & 0xffffff) / static_cast<float>(0xffffff);
  };
  auto u = static_cast<std::uint32_t>(i) * 2654435761U;
  float theta = hash(u) * 6.2831853f;
  float y = 0.2f + 0.8f * hash(u + 1);  // mostly upwards, like a spray
  float r = std::sqrt(std::max(0.0f, 1 - y * y));
  float speed = 0.5f + 0.5f * hash(u + 2);
  return Vec3{r * std::cos(theta), y, r * std::sin(theta)} * speed;
}

Color WithAlpha(Color c, float a) {
  c.a *= a;
  return c;
}

// Across a segment from a to b, in the plane that faces the eye.
Vec3 Across(Vec3 a, Vec3 b, Vec3 eye) { return Normalize(Cross(b - a, eye - a)); }

}  // namespace

void EffectBatches::Clear() {
  blended.clear();
  glowing.clear();
  particles = trailSegments = flashes = 0;
}

void EffectBatches::Quad(std::vector<EffectVertex>& out, const Vec3 (&p)[4], const Color (&c)[4], float glow) {
  // Shape coordinates: x along the quad's first edge, y across it; both -1..1.
  const Vec3 s[4] = {{-1, -1, glow}, {1, -1, glow}, {1, 1, glow}, {-1, 1, glow}};
  for (int i : {0, 1, 2, 0, 2, 3}) out.push_back({p[i], c[i], s[i]});
}

void EffectBatches::Sprite(std::vector<EffectVertex>& out, Vec3 center, float half, Color color, float glow,
                           const EffectView& view) {
  Vec3 r = view.right * half, u = view.up * half;
  Quad(out, {center - r - u, center + r - u, center + r + u, center - r + u}, {color, color, color, color}, glow);
}

void EffectBatches::Streak(std::vector<EffectVertex>& out, Vec3 a, Vec3 b, float widthA, float widthB, Color colorA,
                           Color colorB, float glow, const EffectView& view) {
  Vec3 side = Across(a, b, view.eye);
  Vec3 sa = side * (widthA * 0.5f), sb = side * (widthB * 0.5f);
  // Across the streak is y: the shader softens the long edges only.
  const Vec3 p[4] = {a - sa, a + sa, b + sb, b - sb};
  const Color c[4] = {colorA, colorA, colorB, colorB};
  const Vec3 s[4] = {{0, -1, glow}, {0, 1, glow}, {0, 1, glow}, {0, -1, glow}};
  for (int i : {0, 1, 2, 0, 2, 3}) out.push_back({p[i], c[i], s[i]});
}

void EffectBatches::AddLine(const LineRenderer& line, const EffectView& view) {
  for (std::size_t i = 0; i + 1 < line.points.size(); ++i) {
    Vec3 p0 = line.points[i], p1 = line.points[i + 1];
    Vec3 side = Across(p0, p1, view.eye) * (line.width * 0.5f);
    // Flat colour to the edge: every shape coordinate at the centre.
    for (Vec3 p : {p0 - side, p0 + side, p1 + side, p0 - side, p1 + side, p1 - side})
      blended.push_back({p, line.color, {0, 0, 0}});
  }
}

void EffectBatches::AddBurst(const ParticleBurst& burst, Vec3 origin, const EffectView& view) {
  if (burst.startedAt < 0 || burst.lifetime <= 0) return;
  auto age = static_cast<float>(view.now - burst.startedAt);
  if (age < 0 || age >= burst.lifetime) return;
  float fade = 1 - age / burst.lifetime;
  Color col = WithAlpha(burst.color, fade);
  float fall = kGravity * burst.gravity;
  for (int i = 0; i < burst.count; ++i) {
    Vec3 start = ParticleDirection(i) * burst.speed;
    Vec3 p = origin + start * age + Vec3{0, -0.5f * fall * age * age, 0};
    if (burst.emissive) {
      // A spark: a glowing streak along its flight, thin at the back.
      Vec3 v = start + Vec3{0, -fall * age, 0};
      Streak(glowing, p - v * kSparkStreak, p, burst.size * 0.3f, burst.size, WithAlpha(col, 0.3f), col, 1, view);
    } else {
      Sprite(blended, p, burst.size * 0.5f * (0.5f + 0.5f * fade), col, 0, view);
    }
    ++particles;
  }
}

void EffectBatches::AddFlash(const Flash& flash, Vec3 position, const EffectView& view) {
  float s = flash.Strength(view.now);
  if (s <= 0) return;
  float half = flash.size * 0.5f * (0.6f + 0.4f * s);
  Sprite(glowing, position, half * 2.2f, WithAlpha(flash.color, 0.35f * s), 1, view);  // halo
  Sprite(glowing, position, half, WithAlpha(flash.color, s), 1, view);
  ++flashes;
}

void EffectBatches::AddTrail(const Trail& trail, Vec3 head, const EffectView& view) {
  if (trail.length <= 0 || trail.width <= 0) return;
  double cutoff = view.now - trail.length;
  struct Knot {
    Vec3 p;
    float a;  // 0 at the tail, 1 at the head
  };
  std::vector<Knot> knots;
  const auto& points = trail.Points();
  auto along = [&](double t) { return static_cast<float>(std::clamp((t - cutoff) / trail.length, 0.0, 1.0)); };
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Trail::Point& pt = points[i];
    if (pt.time > cutoff) {
      knots.push_back({pt.position, along(pt.time)});
    } else if (i + 1 < points.size() && points[i + 1].time > cutoff) {
      // Cut the oldest segment exactly at the trail's reach.
      const Trail::Point& next = points[i + 1];
      auto t = static_cast<float>((cutoff - pt.time) / (next.time - pt.time));
      knots.push_back({Lerp(pt.position, next.position, t), 0});
    }
  }
  if (knots.empty()) return;  // nothing recorded within reach: the object has stood still
  if (Length(head - knots.back().p) > 1e-4f) knots.push_back({head, 1});
  if (knots.size() < 2) return;

  std::vector<EffectVertex>& out = trail.emissive ? glowing : blended;
  float glow = trail.emissive ? 1.0f : 0.0f;
  // One side vector per knot, from its neighbours, so the ribbon bends without gaps.
  std::vector<Vec3> sides(knots.size());
  for (std::size_t i = 0; i < knots.size(); ++i) {
    Vec3 a = knots[i > 0 ? i - 1 : 0].p, b = knots[std::min(i + 1, knots.size() - 1)].p;
    sides[i] = Across(a, b, view.eye) * (trail.width * 0.5f * knots[i].a);
  }
  for (std::size_t i = 0; i + 1 < knots.size(); ++i) {
    const Knot &k0 = knots[i], &k1 = knots[i + 1];
    Color c0 = WithAlpha(trail.color, k0.a), c1 = WithAlpha(trail.color, k1.a);
    const Vec3 p[4] = {k0.p - sides[i], k0.p + sides[i], k1.p + sides[i + 1], k1.p - sides[i + 1]};
    const Color c[4] = {c0, c0, c1, c1};
    const Vec3 s[4] = {{0, -1, glow}, {0, 1, glow}, {0, 1, glow}, {0, -1, glow}};
    for (int j : {0, 1, 2, 0, 2, 3}) out.push_back({p[j], c[j], s[j]});
    ++trailSegments;
  }
  if (trail.emissive) Sprite(glowing, head, trail.width * 1.5f, trail.color, 1, view);  // the hot head
}

}  // namespace engine::desktop
