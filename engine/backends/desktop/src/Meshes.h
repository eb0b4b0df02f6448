// Procedural meshes of the engine's primitives, at the engine's unit sizes: box 1 x 1 x 1,
// sphere of diameter 1, capsule and cylinder of diameter 1 and height 2, plane 10 x 10 facing +y.
// Triangles wind counter-clockwise seen from outside.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/Math.h"
#include "engine/Rendering.h"

namespace engine::desktop {

struct Vertex {
  Vec3 position;
  Vec3 normal;
  Vec2 uv;
};

struct MeshData {
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;
};

// The round primitives (sphere, capsule, cylinder) come in levels of detail: this many segments
// around, rings in proportion. Box and plane have one shape.
inline constexpr std::array<int, 5> kRoundSegments{32, 24, 16, 12, 8};

// The primitive at a level of detail (an index into kRoundSegments; 0 the finest).
MeshData BuildPrimitive(Primitive primitive, std::size_t detail = 0);

// Half the primitive's extent along each of its axes: its mesh lies in the box +-this.
Vec3 PrimitiveHalfSize(Primitive primitive);

// The coarsest level whose outline strays at most half a pixel from a circle `radiusPixels`
// across on screen (or in a shadow map's texels).
std::size_t RoundDetail(float radiusPixels);

}  // namespace engine::desktop
