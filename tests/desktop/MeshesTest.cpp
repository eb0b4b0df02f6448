// The primitives' geometry: unit sizes and outward, counter-clockwise faces (the renderer
// culls by winding, so a wrong one would make faces vanish).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Meshes.h"

using namespace engine;
using engine::desktop::BuildPrimitive;

namespace {

struct PrimitiveCase {
  Primitive primitive;
  Vec3 size;  // extent along x, y, z
};

// The enum's value is the index, so this list must keep the enum's order, and a new primitive
// needs its name at the matching place.
std::string PrimitiveName(Primitive p) {
  static const char* const names[] = {"Box", "Sphere", "Capsule", "Cylinder", "Plane"};
  return names[static_cast<int>(p)];
}

class PrimitiveShape : public ::testing::TestWithParam<PrimitiveCase> {};
void CheckShape(const engine::desktop::MeshData& mesh, Vec3 expected);

TEST_P(PrimitiveShape, HasUnitSizeAndOutwardCounterClockwiseFaces) {
  for (std::size_t detail = 0; detail < engine::desktop::kRoundSegments.size(); ++detail) {
    // CheckShape's failures point into the helper; this trace tells which level was being checked.
    SCOPED_TRACE("detail " + std::to_string(detail));
    CheckShape(BuildPrimitive(GetParam().primitive, detail), GetParam().size);
  }
  // The box the renderer bounds the shape's shadow with (centred meshes, so half the size).
  Vec3 half = engine::desktop::PrimitiveHalfSize(GetParam().primitive);
  // Compared exactly, which holds because 0.5, 1 and 5 have exact float values.
  EXPECT_EQ(half * 2, GetParam().size);
}

// Each level of detail is the coarsest whose outline stays within half a pixel of the circle.
TEST(RoundDetail, IsTheCoarsestOutlineWithinHalfAPixel) {
  using engine::desktop::kRoundSegments;
  using engine::desktop::RoundDetail;
  // The gap between a chord's midpoint and its arc, radius * (1 - cos(pi / n)). With 16 segments
  // it is about 0.4996 at radius 26 and 0.519 at 27, so that pair of radii straddles the
  // half-pixel limit.
  auto strays = [](float radius, std::size_t detail) {
    return radius * (1 - std::cos(3.14159265f / static_cast<float>(kRoundSegments[detail])));
  };
  std::size_t last = kRoundSegments.size() - 1;
  for (float radius : {0.0f, 1.0f, 6.0f, 7.0f, 20.0f, 26.0f, 27.0f, 100.0f, 104.0f, 5000.0f}) {
    SCOPED_TRACE("radius " + std::to_string(radius));
    std::size_t d = RoundDetail(radius);
    // Level 0 is the finest: a huge circle may stray further there, with nothing finer to choose.
    if (d > 0) {
      EXPECT_LE(strays(radius, d), 0.5f);
    }
    if (d < last) {
      EXPECT_GT(strays(radius, d + 1), 0.5f) << "a coarser level would do";
    }
    // Higher levels are coarser, so half the radius must give the same index or a higher one.
    EXPECT_LE(d, RoundDetail(radius * 0.5f)) << "a smaller circle never gets a finer outline";
  }
  EXPECT_EQ(RoundDetail(2), last);
  EXPECT_EQ(RoundDetail(5000), 0u);
}

// Returns void because the ASSERT macros leave the function with a plain return; a fatal failure
// ends this call only, and the caller goes on to the next level.
void CheckShape(const engine::desktop::MeshData& mesh, Vec3 expected) {
  ASSERT_FALSE(mesh.indices.empty());
  ASSERT_EQ(mesh.indices.size() % 3, 0u);
  // Starts inside out so that the first vertex sets both corners.
  Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
  for (const auto& v : mesh.vertices) {
    lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)};
    hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
    EXPECT_NEAR(Length(v.normal), 1, 1e-4f);
  }
  Vec3 size = hi - lo;
  EXPECT_NEAR(size.x, expected.x, 1e-3f);
  EXPECT_NEAR(size.y, expected.y, 1e-3f);
  EXPECT_NEAR(size.z, expected.z, 1e-3f);
  int checked = 0;
  for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
    const auto& a = mesh.vertices[mesh.indices[i]];
    const auto& b = mesh.vertices[mesh.indices[i + 1]];
    const auto& c = mesh.vertices[mesh.indices[i + 2]];
    // By the right-hand rule this points to the side from which a, b, c run counter-clockwise.
    Vec3 face = Cross(b.position - a.position, c.position - a.position);
    if (Length(face) < 1e-7f) continue;  // the poles' degenerate slivers
    ++checked;
    // The summed vertex normals stand in for the outward direction, so a positive dot means
    // winding and normals agree.
    ASSERT_GT(Dot(face, a.normal + b.normal + c.normal), 0) << "triangle " << i / 3 << " winds inwards";
  }
  // Keeps a mesh made only of skipped slivers from passing.
  EXPECT_GT(checked, 0);
}

INSTANTIATE_TEST_SUITE_P(All, PrimitiveShape,
                         ::testing::Values(PrimitiveCase{Primitive::Box, {1, 1, 1}},
                                           PrimitiveCase{Primitive::Sphere, {1, 1, 1}},
                                           PrimitiveCase{Primitive::Capsule, {1, 2, 1}},
                                           PrimitiveCase{Primitive::Cylinder, {1, 2, 1}},
                                           PrimitiveCase{Primitive::Plane, {10, 0, 10}}),
                         [](const auto& info) { return PrimitiveName(info.param.primitive); });

}  // namespace
