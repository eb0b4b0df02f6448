// The renderer's effects as camera-facing geometry, built on the CPU every frame: lines, particle
// bursts, flashes and trails. Solid shapes go into one alpha-blended batch, glows into one
// additive batch; the effect shader turns each vertex's shape coordinates into round sprites,
// soft-edged ribbons and glows.
#pragma once

#include <vector>

#include "engine/Math.h"
#include "engine/Rendering.h"

namespace engine::desktop {

struct EffectVertex {
  Vec3 position;
  Color color;  // sRGB and alpha, as authored
  Vec3 shape;   // xy: place in the sprite, -1..1 across (0 for a flat line); z: 1 glow, 0 solid
};

// Where the effects are seen from, and when.
struct EffectView {
  Vec3 eye;
  Vec3 right, up;  // the camera's screen axes in the world
  double now = 0;  // game time
};

class EffectBatches {
 public:
  std::vector<EffectVertex> blended;  // drawn over the scene
  std::vector<EffectVertex> glowing;  // added to the scene
  int particles = 0;
  int trailSegments = 0;
  int flashes = 0;

  void Clear();
  void AddLine(const LineRenderer& line, const EffectView& view);
  void AddBurst(const ParticleBurst& burst, Vec3 origin, const EffectView& view);
  void AddFlash(const Flash& flash, Vec3 position, const EffectView& view);
  // `head` is the object's position now; the trail's recorded points lie behind it.
  void AddTrail(const Trail& trail, Vec3 head, const EffectView& view);

 private:
  void Quad(std::vector<EffectVertex>& out, const Vec3 (&corners)[4], const Color (&colors)[4], float glow);
  void Sprite(std::vector<EffectVertex>& out, Vec3 center, float half, Color color, float glow, const EffectView& view);
  // A quad from a to b, `width` across, turned to face the eye.
  void Streak(std::vector<EffectVertex>& out, Vec3 a, Vec3 b, float widthA, float widthB, Color colorA, Color colorB,
              float glow, const EffectView& view);
};

}  // namespace engine::desktop
