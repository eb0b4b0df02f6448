// The forward renderer: sky, lit primitives under one directional light with an optional shadow
// map (off, one tap, or 3 x 3 percentage-closer filtering), hemispheric ambient, distance fog and
// procedural patterns, lighting in linear light written out as sRGB; then the effects (lines,
// particle bursts, flashes, trails) and the slow-motion cue over the whole scene. Round primitives
// are drawn as finely as their size on screen (or in the shadow map) needs (Meshes.h).
// The sky and the ground's shadow taps are drawn only where the frame's geometry lets them show
// (ScreenRegions.h).
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "Effects.h"
#include "Gl.h"
#include "GlMath.h"
#include "Meshes.h"
#include "ScreenRegions.h"
#include "Shaders.h"
#include "engine/Application.h"
#include "engine/Math.h"
#include "engine/Rendering.h"

namespace engine {
class Camera;
class Engine;
}  // namespace engine

namespace engine::desktop {

class Textures;

// What the last frame drew, for tests and the benchmark's counters.
struct FrameStats {
  Mat4 viewProj;
  bool hadCamera = false;
  ShadowQuality shadows = ShadowQuality::Disable;
  int meshes = 0;
  int triangles = 0;  // of the meshes, in the camera's view (not the shadow map's)
  int shadowCasters = 0;
  bool shadowMapDrawn = false;  // false when the last frame's map was still good
  int particles = 0;
  int trailSegments = 0;
  int flashes = 0;
  bool flashLight = false;  // a flash lit the meshes
  float slowMotionCue = 0;  // how strongly the cue was drawn, 0..1
  int skyRows = 0;          // rows the sky was drawn over (0: none, or no sky)
  int programsBuilt = 0;    // programs this frame had to build first (Warm leaves none to build)
  // Where the ground took its shadow taps, when it took them only in part of the screen.
  int shadowTapRects = 0;
  long long shadowTapPixels = 0;
  int width = 0, height = 0;  // the scene's pixels (less than the window's at a render scale)
};

class Renderer {
 public:
  // Programs are built the first time a frame draws with one (see Ready); a program that does
  // not compile throws DesktopError from that frame's Draw.
  Renderer(GlslDialect dialect, Textures& textures);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Into `target` (0: the window's framebuffer), a frame of `width` x `height` pixels.
  void Draw(Engine& engine, int width, int height, GLuint target = 0);
  // Builds, and draws once with, every program a frame of the scene may come to use (a software
  // driver finishes compiling a program only at its first draw): a scene that warmed before
  // play starts has no frame in play that waits for a compiler.
  void Warm(Engine& engine, int width, int height);
  const FrameStats& Stats() const { return stats_; }
  // Whether the sky and the ground's shadow taps are left out where the frame's geometry shows
  // they cannot change a pixel (ScreenRegions.h). On unless a test compares frames without it.
  void SetRegionCulling(bool on) { regionCulling_ = on; }

  // Casters are fitted tightly (see Draw), so 1024 texels give the demo about 80 per metre.
  static constexpr int kShadowMapSize = 1024;

 private:
  struct Mesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
  };
  struct Program {
    const ShaderSource* source = nullptr;
    std::string_view defines;  // ahead of the source (Shaders.h, LitDefines)
    GLuint id = 0;             // 0 until built
    GLint Uniform(const char* name) const { return glGetUniformLocation(id, name); }
  };
  // The program, built now if no frame has drawn with it yet. Most frames use a few of the
  // lit builds (the start-up scene none), and a software driver spends a millisecond or more
  // compiling each: building them all up front cost the first frame some 20 ms.
  const Program& Ready(Program& program);
  // What a shadow map shows: the light's frustum and each caster's pose, in drawing order.
  struct ShadowCaster {
    Primitive primitive = Primitive::Box;
    Vec3 position, scale;
    Quat rotation;
    float reach = 0;  // how far its surface lies from its centre at most
  };
  struct ShadowView {
    Vec3 lightDir, center;
    float radius = 0;
    std::vector<ShadowCaster> casters;
  };
  struct ShadowMap {
    GLuint texture = 0, fbo = 0;
    ShadowView view;  // what it was drawn for
    Mat4 lightViewProj;
    bool drawn = false;
  };
  // The primitive's mesh, a round one at the detail a radius of `radiusPixels` needs.
  const Mesh& MeshFor(Primitive primitive, float radiusPixels) const;
  void DrawSky(const Camera& cam, Vec3 right, Vec3 up, Vec3 forward);
  void DrawShadowMap(ShadowMap& map, const ShadowView& view, const Mat4& lightViewProj);
  void DrawEffects(const std::vector<EffectVertex>& vertices, bool additive);
  void DrawSlowMotionCue(Engine& engine, const Camera& cam, int width, int height);
  void SetShadowFilter(ShadowQuality quality);
  // Into tapRects_: where on screen a plane can show a shadow of the casters in `view`, a few
  // disjoint rectangles. False when that may be anywhere.
  bool FindShadowTapRects(const MeshRenderer& plane, const ShadowView& view, const Mat4& viewProj, int width,
                          int height);

  Textures& textures_;
  GlslDialect dialect_;
  // The lit program's builds (Shaders.h): by pattern, without and with a flash's light, by the
  // shadow taps (none, one, filtered) and untextured or textured; LitIndex gives the place.
  static constexpr std::size_t kPatterns = 6;
  static constexpr std::size_t kLitBuilds = kPatterns * 2 * 3 * 2;
  static std::size_t LitIndex(Pattern pattern, bool flash, ShadowQuality shadows, bool textured);
  std::array<Program, kLitBuilds> lit_{};
  // A frame's opaque and translucent meshes in drawing order, kept for its storage.
  struct MeshDraw {
    MeshRenderer* renderer = nullptr;
    std::size_t build = 0;  // in lit_
  };
  std::vector<MeshDraw> draws_;
  Program depth_, effect_, sky_, cue_;
  // By primitive, then level of detail (Meshes.h; box and plane have only the first).
  std::array<std::array<Mesh, kRoundSegments.size()>, 5> meshes_{};
  GLuint emptyVao_ = 0;
  GLuint dynamicVao_ = 0, dynamicVbo_ = 0;
  ShadowQuality filter_ = ShadowQuality::Disable;
  FrameStats stats_;
  GLuint target_ = 0;  // the framebuffer this frame draws into
  EffectBatches effects_;
  float cueStrength_ = 0;
  // A map is kept while nothing in it moved by more than this many of its texels: the filter
  // blurs over three, so a shadow that slipped half of one does not show.
  static constexpr float kShadowSlackTexels = 0.5f;
  static bool SameShadow(const ShadowView& drawn, const ShadowView& now);

  // Two maps: while casters move, a frame samples the map the previous frame drew and draws the
  // other, so no pass waits for the one before it (a software renderer would stall on that).
  // Moving shadows lag one frame; still ones are exact, nearly still ones within the slack.
  std::array<ShadowMap, 2> shadowMaps_{};
  ShadowView shadowView_;  // this frame's, kept for its storage
  int currentMap_ = 0;

  bool regionCulling_ = true;
  bool warmingFlash_ = false;  // Warm: the lit builds a flash's light takes, without the light
  // A ground drawn in parts costs a draw per part: a few rectangles take nearly all the saving.
  static constexpr std::size_t kMaxTapRects = 4;
  std::vector<PixelRect> tapRects_;  // kept for their storage
  std::vector<Vec3> footprint_;
  std::vector<std::array<Vec3, 4>> groundQuads_;
};

}  // namespace engine::desktop
