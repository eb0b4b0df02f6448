// What the renderer draws: camera, directional light, primitive meshes with materials, lines,
// short particle bursts, flashes, trails and the slow-motion cue. Components here are data; a
// backend draws them (headless draws nothing).
//
// Colours in scene data are sRGB, as a colour picker shows them; the renderer lights in linear
// light and writes sRGB, so a lit surface facing the sun shows about the colour that was authored.
//
// [SECTION] Camera and sky: Camera (sky gradient, distance fog, slow-motion cue)
// [SECTION] Light: Light (sun plus sky and ground ambient)
// [SECTION] Meshes: MeshRenderer (material, procedural pattern, emissive)
// [SECTION] Effects: LineRenderer, ParticleBurst, Flash, Trail
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/EnumNames.h"
#include "engine/Gui.h"
#include "engine/Math.h"

namespace engine {

class ComponentRegistry;

// The meshes a MeshRenderer can draw.
enum class Primitive { Box, Sphere, Capsule, Cylinder, Plane };

// Value names of Primitive, as scene files spell them.
template <>
struct EnumNames<Primitive> {
  // Every value with its name.
  static constexpr std::pair<Primitive, const char*> values[] = {{Primitive::Box, "Box"},
                                                                 {Primitive::Sphere, "Sphere"},
                                                                 {Primitive::Capsule, "Capsule"},
                                                                 {Primitive::Cylinder, "Cylinder"},
                                                                 {Primitive::Plane, "Plane"}};
};

// A pattern painted over a mesh's material in the fragment shader, in metres of the surface so
// it never stretches with the object's scale. Each face shows the pattern on the plane it lies in
// (boxes and planes read cleanly; round meshes switch plane where their normal turns).
enum class Pattern {
  None,
  Checker,  // squares of `patternScale` metres in the two colours
  Tiles,    // square tiles of `patternScale` with thin grout lines in the second colour
  Bricks,   // bricks `patternScale` long and half as high, every other row shifted by half
  Planks,   // boards `patternScale` wide and six times as long, staggered, with seams and grain
  Stripes,  // bands of half `patternScale`, alternating, running level on walls
};

// Value names of Pattern, as scene files spell them.
template <>
struct EnumNames<Pattern> {
  // Every value with its name.
  static constexpr std::pair<Pattern, const char*> values[] = {
      {Pattern::None, "None"},     {Pattern::Checker, "Checker"}, {Pattern::Tiles, "Tiles"},
      {Pattern::Bricks, "Bricks"}, {Pattern::Planks, "Planks"},   {Pattern::Stripes, "Stripes"}};
};

// Where a pattern is anchored: to the object (it moves and turns with a crate) or to the world
// (neighbouring walls and floors line up).
enum class PatternSpace { Object, World };

// Value names of PatternSpace, as scene files spell them.
template <>
struct EnumNames<PatternSpace> {
  // Every value with its name.
  static constexpr std::pair<PatternSpace, const char*> values[] = {{PatternSpace::Object, "Object"},
                                                                    {PatternSpace::World, "World"}};
};

// sRGB (as authored) to linear light and back, per channel; alpha is left as it is.
float LinearFromSrgb(float c);
// Linear light to sRGB, one channel.
float SrgbFromLinear(float c);
// sRGB to linear light, per colour channel.
Color LinearFromSrgb(Color c);

// [SECTION] Camera and sky

// The camera the world is drawn from, looking along its object's forward axis.
class Camera : public Component {
 public:
  float fieldOfView = 60;  // vertical, degrees
  // Metres from the eye where drawing starts.
  float nearPlane = 0.1f;
  // Metres from the eye where it ends.
  float farPlane = 500;
  Color clearColor{0.53f, 0.70f, 0.88f, 1};  // the sky overhead (and the clear colour)
  bool skyGradient = true;                   // sky from clearColor overhead down to horizonColor
  // The sky at the horizon (with skyGradient), and the fog's colour.
  Color horizonColor{0.85f, 0.90f, 0.95f, 1};
  float fogStart = 25;        // metres from the eye where distance fog begins
  float fogEnd = 160;         // metres where the fog hides everything in the horizon colour; 0: no fog
  bool slowMotionCue = true;  // tint and vignette while time runs slow (0 < scale < 1)
  Color slowMotionColor{0.10f, 0.22f, 0.42f, 0.5f};  // the cue's colour; alpha is its strength
  float slowMotionFade = 0.15f;                      // real seconds the cue takes to come and go

  // The colour fog fades to: the sky's horizon (or the clear colour without a gradient).
  Color FogColor() const { return skyGradient ? horizonColor : clearColor; }
};

// [SECTION] Light

// The directional light (the sun), with its ambient sky and ground light.
class Light : public Component {
 public:
  // The light's colour, sRGB.
  Color color{1, 0.97f, 0.92f, 1};
  // Multiplies the colour.
  float intensity = 1.0f;
  float ambient = 0.35f;                      // strength of the sky and ground light below
  Color skyColor{0.78f, 0.85f, 0.93f, 1};     // ambient light from above, sRGB
  Color groundColor{0.54f, 0.48f, 0.40f, 1};  // ambient light bounced up from the ground, sRGB
  // The light shines along the object's forward axis.
};

// [SECTION] Meshes

// A primitive of unit size (box 1x1x1, sphere and capsule of diameter 1, capsule height 2,
// plane 10x10) scaled by the object's scale.
class MeshRenderer : public Component {
 public:
  // The mesh drawn.
  Primitive primitive = Primitive::Box;
  // Its colour and texture.
  Material material;
  // It throws shadows (when the quality settings draw them).
  bool castShadows = true;
  // Shadows fall on it.
  bool receiveShadows = true;
  Pattern pattern = Pattern::None;  // procedural pattern over the material ("Checker", "Bricks" ...)
  float patternScale = 1;           // metres per pattern cell (square, tile, brick length, board width)
  Color patternColor{0, 0, 0, 0};   // the pattern's second colour; alpha 0: a darker shade of the material's
  PatternSpace patternSpace = PatternSpace::Object;  // "Object" moves with the mesh, "World" stays put
  bool emissive = false;                             // glows in its own colour: unlit, unshadowed (still fogged)
};

// [SECTION] Effects

// A polyline of constant width through world points.
class LineRenderer : public Component {
 public:
  std::vector<Vec3> points;  // world space
  // Metres.
  float width = 0.05f;
  // The line's colour.
  Color color{1, 0, 0, 1};
};

// A short burst of particles from the object's position, played when enabled. Particles fly out
// mostly upwards, fall under gravity, shrink and fade over their lifetime.
class ParticleBurst : public Component {
 public:
  // Particles per burst.
  int count = 24;
  // Metres per second they fly out at.
  float speed = 4;
  // Seconds of game time each particle lives.
  float lifetime = 0.8f;
  // Metres across at the start.
  float size = 0.08f;
  // The particles' colour.
  Color color{0.8f, 0.05f, 0.05f, 1};
  float gravity = 1;      // multiple of the world's gravity pulling particles down (0: they float)
  bool emissive = false;  // sparks: glowing streaks added to what is behind, instead of round drops
  double startedAt = -1;  // game time when the burst began
  void OnEnable() override;
};

// A bright, short-lived glow (a muzzle flash), played when enabled and again by Play: a
// camera-facing sprite that also lights the meshes around it.
class Flash : public Component {
 public:
  float size = 0.7f;       // metres across at its brightest
  float duration = 0.08f;  // seconds of game time from full brightness to nothing
  // The glow's colour.
  Color color{1, 0.78f, 0.4f, 1};
  float lightRange = 5;      // metres the flash lights around it; 0: no light
  float lightIntensity = 4;  // its light at the centre in units of the sun's, half of it a metre away
  double startedAt = -1;     // game time when it last went off
  void OnEnable() override;
  // Goes off again now.
  void Play();
  // 1 when it goes off, falling to 0 at `duration`; 0 before and after.
  float Strength(double now) const;
};

// A streak behind a moving object (a tracer): the object's positions over the last `length`
// seconds of game time, drawn as a camera-facing ribbon that narrows and fades to its tail.
// It starts afresh whenever it is enabled, so an object placed and then shot trails only its flight.
class Trail : public Component {
 public:
  float length = 0.2f;  // seconds of game time the streak reaches back
  float width = 0.06f;  // metres across at the head
  // The streak's colour at its head.
  Color color{1, 0.88f, 0.51f, 1};
  bool emissive = true;  // glows (added to what is behind); false: an ordinary translucent ribbon

  // One recorded position.
  struct Point {
    // World position.
    Vec3 position;
    double time = 0;  // game time it was recorded
  };
  // At most this many points are kept.
  static constexpr std::size_t kMaxPoints = 256;
  // Oldest first; the head is the object's position now.
  const std::deque<Point>& Points() const { return points_; }
  // Forgets every point.
  void Clear() { points_.clear(); }
  void OnEnable() override;
  void LateUpdate() override;

 private:
  void Record(Vec3 position, double now);
  std::deque<Point> points_;
};

// The fields above, readable from scene data; part of the engine's own component types.
void RegisterRenderingComponents(ComponentRegistry& registry);

}  // namespace engine
