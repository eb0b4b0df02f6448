// What the renderer draws: camera, directional light, primitive meshes with materials, lines and
// short particle bursts. Components here are data; a backend draws them (headless draws nothing).
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/EnumNames.h"
#include "engine/Gui.h"
#include "engine/Math.h"

namespace engine {

enum class Primitive { Box, Sphere, Capsule, Cylinder, Plane };

template <>
struct EnumNames<Primitive> {
  static constexpr std::pair<Primitive, const char*> values[] = {{Primitive::Box, "Box"},
                                                                 {Primitive::Sphere, "Sphere"},
                                                                 {Primitive::Capsule, "Capsule"},
                                                                 {Primitive::Cylinder, "Cylinder"},
                                                                 {Primitive::Plane, "Plane"}};
};

class Camera : public Component {
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearPlane = 0.1f;
  float farPlane = 500;
  Color clearColor{0.53f, 0.70f, 0.88f, 1};
  bool skyGradient = true;
  Color horizonColor{0.85f, 0.90f, 0.95f, 1};
};

class Light : public Component {
 public:
  Color color{1, 0.97f, 0.92f, 1};
  float intensity = 1.0f;
  float ambient = 0.35f;
  // The light shines along the object's forward axis.
};

// A primitive of unit size (box 1x1x1, sphere and capsule of diameter 1, capsule height 2,
// plane 10x10) scaled by the object's scale.
class MeshRenderer : public Component {
 public:
  Primitive primitive = Primitive::Box;
  Material material;
  bool castShadows = true;
  bool receiveShadows = true;
};

class LineRenderer : public Component {
 public:
  std::vector<Vec3> points;  // world space
  float width = 0.05f;
  Color color{1, 0, 0, 1};
};

// A short burst of particles from the object's position, played when enabled.
class ParticleBurst : public Component {
 public:
  int count = 24;
  float speed = 4;
  float lifetime = 0.8f;
  float size = 0.08f;
  Color color{0.8f, 0.05f, 0.05f, 1};
  double startedAt = -1;  // game time when the burst began
  void OnEnable() override;
};

}  // namespace engine
