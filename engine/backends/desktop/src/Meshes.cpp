#include "Meshes.h"

#include <algorithm>
#include <cmath>

namespace engine::desktop {
namespace {

constexpr float kPi = 3.14159265358979f;

void AddQuad(MeshData& m, Vec3 center, Vec3 u, Vec3 v, Vec3 normal) {
  auto base = static_cast<std::uint32_t>(m.vertices.size());
  m.vertices.push_back({center - u - v, normal, {0, 1}});
  m.vertices.push_back({center + u - v, normal, {1, 1}});
  m.vertices.push_back({center + u + v, normal, {1, 0}});
  m.vertices.push_back({center - u + v, normal, {0, 0}});
  // u x v points along the normal, so this order is counter-clockwise seen from outside.
  m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

MeshData Box() {
  MeshData m;
  const float h = 0.5f;
  AddQuad(m, {h, 0, 0}, {0, 0, -h}, {0, h, 0}, {1, 0, 0});
  AddQuad(m, {-h, 0, 0}, {0, 0, h}, {0, h, 0}, {-1, 0, 0});
  AddQuad(m, {0, h, 0}, {h, 0, 0}, {0, 0, -h}, {0, 1, 0});
  AddQuad(m, {0, -h, 0}, {h, 0, 0}, {0, 0, h}, {0, -1, 0});
  AddQuad(m, {0, 0, h}, {h, 0, 0}, {0, h, 0}, {0, 0, 1});
  AddQuad(m, {0, 0, -h}, {-h, 0, 0}, {0, h, 0}, {0, 0, -1});
  return m;
}

MeshData Plane() {
  MeshData m;
  AddQuad(m, {0, 0, 0}, {5, 0, 0}, {0, 0, -5}, {0, 1, 0});
  return m;
}

// A surface of revolution around +y: `rings` + 1 rows of (radius, y, normal y-part) profiles.
struct ProfilePoint {
  float radius, y, ny, nr;  // position radius and height; normal's y and radial parts
  float v;                  // texture row
};

void Revolve(MeshData& m, const std::vector<ProfilePoint>& profile, int segments) {
  auto base = static_cast<std::uint32_t>(m.vertices.size());
  for (const ProfilePoint& p : profile)
    for (int s = 0; s <= segments; ++s) {
      float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
      float c = std::cos(a), sn = std::sin(a);
      m.vertices.push_back({{p.radius * c, p.y, p.radius * sn},
                            {p.nr * c, p.ny, p.nr * sn},
                            {static_cast<float>(s) / static_cast<float>(segments), p.v}});
    }
  auto row = static_cast<std::uint32_t>(segments + 1);
  for (std::uint32_t r = 0; r + 1 < profile.size(); ++r)
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
      std::uint32_t a = base + r * row + s, b = a + row;
      // The profile runs top to bottom and the angle grows from +x towards +z.
      m.indices.insert(m.indices.end(), {a, a + 1, b, b, a + 1, b + 1});
    }
}

std::vector<ProfilePoint> Hemisphere(float radius, float centerY, bool top, int rings, float v0, float v1) {
  std::vector<ProfilePoint> out;
  for (int r = 0; r <= rings; ++r) {
    float t = static_cast<float>(r) / static_cast<float>(rings);
    // Top: from the pole down to the equator; bottom: from the equator down to the pole.
    float phi = top ? t * kPi * 0.5f : kPi * 0.5f + t * kPi * 0.5f;
    float ny = std::cos(phi), nr = std::sin(phi);
    out.push_back({radius * nr, centerY + radius * ny, ny, nr, v0 + (v1 - v0) * t});
  }
  return out;
}

// Rings in proportion to the segments around: the profile's steps are about as fine as the turn's.
MeshData Sphere(int segments) {
  MeshData m;
  const int rings = segments * 3 / 8;
  auto top = Hemisphere(0.5f, 0, true, rings, 0, 0.5f);
  auto bottom = Hemisphere(0.5f, 0, false, rings, 0.5f, 1);
  top.insert(top.end(), bottom.begin() + 1, bottom.end());
  Revolve(m, top, segments);
  return m;
}

MeshData Capsule(int segments) {
  MeshData m;
  const int rings = segments / 4;
  auto profile = Hemisphere(0.5f, 0.5f, true, rings, 0, 0.25f);
  auto bottom = Hemisphere(0.5f, -0.5f, false, rings, 0.75f, 1);
  profile.insert(profile.end(), bottom.begin(), bottom.end());  // the equators join as the side
  Revolve(m, profile, segments);
  return m;
}

void Cap(MeshData& m, float y, bool up, int segments) {
  auto center = static_cast<std::uint32_t>(m.vertices.size());
  Vec3 n{0, up ? 1.0f : -1.0f, 0};
  m.vertices.push_back({{0, y, 0}, n, {0.5f, 0.5f}});
  for (int s = 0; s <= segments; ++s) {
    float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
    m.vertices.push_back(
        {{0.5f * std::cos(a), y, 0.5f * std::sin(a)}, n, {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)}});
  }
  for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
    std::uint32_t a = center + 1 + s;
    if (up)
      m.indices.insert(m.indices.end(), {center, a + 1, a});
    else
      m.indices.insert(m.indices.end(), {center, a, a + 1});
  }
}

MeshData Cylinder(int segments) {
  MeshData m;
  Revolve(m, {{0.5f, 1, 0, 1, 0}, {0.5f, -1, 0, 1, 1}}, segments);
  Cap(m, 1, true, segments);
  Cap(m, -1, false, segments);
  return m;
}

}  // namespace

MeshData BuildPrimitive(Primitive primitive, std::size_t detail) {
  const int segments = kRoundSegments[std::min(detail, kRoundSegments.size() - 1)];
  switch (primitive) {
    case Primitive::Box:
      return Box();
    case Primitive::Sphere:
      return Sphere(segments);
    case Primitive::Capsule:
      return Capsule(segments);
    case Primitive::Cylinder:
      return Cylinder(segments);
    case Primitive::Plane:
      return Plane();
  }
  return Box();
}

Vec3 PrimitiveHalfSize(Primitive primitive) {
  switch (primitive) {
    case Primitive::Capsule:
    case Primitive::Cylinder:
      return {0.5f, 1, 0.5f};
    case Primitive::Plane:
      return {5, 0, 5};
    case Primitive::Box:
    case Primitive::Sphere:
      break;
  }
  return {0.5f, 0.5f, 0.5f};
}

std::size_t RoundDetail(float radiusPixels) {
  // A polygon of n sides inside a circle of radius r strays r (1 - cos(pi / n)) from it.
  for (std::size_t d = kRoundSegments.size(); d-- > 1;)
    if (radiusPixels * (1 - std::cos(kPi / static_cast<float>(kRoundSegments[d]))) <= 0.5f) return d;
  return 0;
}

}  // namespace engine::desktop
