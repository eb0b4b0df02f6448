// Procedural meshes of the engine's primitives, at the engine's unit sizes: box 1 x 1 x 1,
// sphere of diameter 1, capsule and cylinder of diameter 1 and height 2, plane 10 x 10 facing +y.
// Triangles wind counter-clockwise seen from outside.
#pragma once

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

MeshData BuildPrimitive(Primitive primitive);

}  // namespace engine::desktop
