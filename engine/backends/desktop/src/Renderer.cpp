#include "Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>

#include "Textures.h"
#include "engine/Engine.h"
#include "engine/Rendering.h"

namespace engine::desktop {
namespace {

// GL takes a vertex attribute's place in the bound buffer as a pointer-typed offset.
const void* BufferOffset(std::size_t offset) {
  return reinterpret_cast<const void*>(offset);  // NOLINT(performance-no-int-to-ptr)
}

int MeshIndex(Primitive p) { return static_cast<int>(p); }

bool IsRound(Primitive p) { return p == Primitive::Sphere || p == Primitive::Capsule || p == Primitive::Cylinder; }

// The largest radius of a round primitive's curves at this scale (unit shapes are 1 across).
float RoundRadius(Vec3 scale) { return 0.5f * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)}); }

void SetLinear(GLint location, Color srgb, float scale = 1) {
  Color c = LinearFromSrgb(srgb);
  glUniform3f(location, c.r * scale, c.g * scale, c.b * scale);
}

}  // namespace

Renderer::Renderer(GlslDialect dialect, Textures& textures) : textures_(textures), dialect_(dialect) {
  for (std::size_t p = 0; p < kPatterns; ++p)
    for (bool flash : {false, true})
      for (ShadowQuality shadows : {ShadowQuality::Disable, ShadowQuality::HardOnly, ShadowQuality::All})
        for (bool textured : {false, true}) {
          auto pattern = static_cast<Pattern>(p);
          Program& build = lit_[LitIndex(pattern, flash, shadows, textured)];
          build.source = &LitShader(pattern, flash);
          build.defines = LitDefines(shadows, textured);
        }
  depth_.source = &kDepthShader;
  effect_.source = &kEffectShader;
  sky_.source = &kSkyShader;
  cue_.source = &kCueShader;

  for (Primitive p : {Primitive::Box, Primitive::Sphere, Primitive::Capsule, Primitive::Cylinder, Primitive::Plane})
    for (std::size_t detail = 0; detail < (IsRound(p) ? kRoundSegments.size() : 1); ++detail) {
      MeshData data = BuildPrimitive(p, detail);
      Mesh& m = meshes_[static_cast<std::size_t>(MeshIndex(p))][detail];
      glGenVertexArrays(1, &m.vao);
      glGenBuffers(1, &m.vbo);
      glGenBuffers(1, &m.ibo);
      glBindVertexArray(m.vao);
      glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(Vertex)),
                   data.vertices.data(), GL_STATIC_DRAW);
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                   data.indices.data(), GL_STATIC_DRAW);
      glEnableVertexAttribArray(0);
      glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), BufferOffset(offsetof(Vertex, position)));
      glEnableVertexAttribArray(1);
      glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), BufferOffset(offsetof(Vertex, normal)));
      glEnableVertexAttribArray(2);
      glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), BufferOffset(offsetof(Vertex, uv)));
      m.count = static_cast<GLsizei>(data.indices.size());
    }
  glBindVertexArray(0);

  glGenVertexArrays(1, &emptyVao_);
  glGenVertexArrays(1, &dynamicVao_);
  glGenBuffers(1, &dynamicVbo_);
  glBindVertexArray(dynamicVao_);
  glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(EffectVertex), BufferOffset(offsetof(EffectVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(EffectVertex), BufferOffset(offsetof(EffectVertex, color)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, sizeof(EffectVertex), BufferOffset(offsetof(EffectVertex, shape)));
  glBindVertexArray(0);

  for (ShadowMap& map : shadowMaps_) {
    glGenTextures(1, &map.texture);
    glBindTexture(GL_TEXTURE_2D, map.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &map.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, map.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, map.texture, 0);
    // A depth-only target: no colour is written or read (ES 3.0 has glDrawBuffers, not glDrawBuffer).
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
  }
  SetShadowFilter(ShadowQuality::HardOnly);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

Renderer::~Renderer() {
  for (auto& details : meshes_)
    for (Mesh& m : details) {
      glDeleteVertexArrays(1, &m.vao);  // names of 0 (levels a shape does not have) are ignored
      glDeleteBuffers(1, &m.vbo);
      glDeleteBuffers(1, &m.ibo);
    }
  glDeleteVertexArrays(1, &emptyVao_);
  glDeleteVertexArrays(1, &dynamicVao_);
  glDeleteBuffers(1, &dynamicVbo_);
  for (ShadowMap& map : shadowMaps_) {
    glDeleteFramebuffers(1, &map.fbo);
    glDeleteTextures(1, &map.texture);
  }
  for (Program& p : lit_) glDeleteProgram(p.id);  // 0, never built, is ignored
  for (Program* p : {&depth_, &effect_, &sky_, &cue_}) glDeleteProgram(p->id);
}

const Renderer::Program& Renderer::Ready(Program& program) {
  if (!program.id) {
    program.id = BuildProgram(*program.source, dialect_, program.defines);
    ++stats_.programsBuilt;
  }
  return program;
}

void Renderer::Warm(Engine& engine, int width, int height) {
  // Every frame a level can come to: each shadow quality (a device step sets it when play
  // starts), with and without a flash lighting the meshes (the shot). The frame drawn after
  // this covers what these drew.
  ShadowQuality& quality = engine.Quality().shadows;
  const ShadowQuality kept = quality;
  for (ShadowQuality q : {ShadowQuality::Disable, ShadowQuality::HardOnly, ShadowQuality::All})
    for (bool flash : {false, true}) {
      quality = q;
      warmingFlash_ = flash;
      Draw(engine, width, height);
    }
  quality = kept;
  warmingFlash_ = false;
  // The effects' two blends and the slow-motion cue, which a level shows only in play: one
  // triangle each with no area, in the state their passes draw in.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  glEnable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glUseProgram(Ready(effect_).id);
  glBindVertexArray(dynamicVao_);
  const std::vector<EffectVertex> point(3);
  for (bool additive : {false, true}) DrawEffects(point, additive);
  glDisable(GL_DEPTH_TEST);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(Ready(cue_).id);
  glUniform4f(cue_.Uniform("uTint"), 0, 0, 0, 0);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

std::size_t Renderer::LitIndex(Pattern pattern, bool flash, ShadowQuality shadows, bool textured) {
  auto taps = static_cast<std::size_t>(shadows);  // Disable, HardOnly, All: 0, 1, 2
  return ((static_cast<std::size_t>(pattern) * 2 + (flash ? 1 : 0)) * 3 + taps) * 2 + (textured ? 1 : 0);
}

void Renderer::SetShadowFilter(ShadowQuality quality) {
  if (quality == filter_ || quality == ShadowQuality::Disable) return;
  filter_ = quality;
  // Linear filtering of a comparison sampler blends four depth tests per tap; with the 3 x 3
  // taps of the soft mode that gives smooth penumbrae. Hard shadows take exactly one test.
  GLint f = quality == ShadowQuality::All ? GL_LINEAR : GL_NEAREST;
  for (ShadowMap& map : shadowMaps_) {
    glBindTexture(GL_TEXTURE_2D, map.texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
  }
}

void Renderer::DrawSky(const Camera& cam, Vec3 right, Vec3 up, Vec3 forward) {
  // Drawn after the opaque meshes, at the far plane and tested against them: only the pixels
  // the sky shows through are shaded (most of a level's frame is ground).
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);  // one screen-covering triangle, whichever way it winds
  glDepthMask(GL_FALSE);
  glUseProgram(Ready(sky_).id);
  const Color &top = cam.clearColor, &horizon = cam.horizonColor;
  glUniform4f(sky_.Uniform("uTop"), top.r, top.g, top.b, top.a);
  glUniform4f(sky_.Uniform("uHorizon"), horizon.r, horizon.g, horizon.b, horizon.a);
  glUniform3f(sky_.Uniform("uForward"), forward.x, forward.y, forward.z);
  glUniform3f(sky_.Uniform("uRight"), right.x, right.y, right.z);
  glUniform3f(sky_.Uniform("uUp"), up.x, up.y, up.z);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
}

bool Renderer::SameShadow(const ShadowView& drawn, const ShadowView& now) {
  if (drawn.casters.size() != now.casters.size()) return false;
  const float slack = kShadowSlackTexels * 2 * now.radius / kShadowMapSize;
  auto apart = [](Vec3 a, Vec3 b, float d) {
    return std::fabs(a.x - b.x) > d || std::fabs(a.y - b.y) > d || std::fabs(a.z - b.z) > d;
  };
  // The light sits two radii back: a turn of its direction moves the far side's shadows by
  // about four radii times the turn.
  if (apart(drawn.lightDir, now.lightDir, slack / (4 * now.radius)) || apart(drawn.center, now.center, slack) ||
      std::fabs(drawn.radius - now.radius) > slack)
    return false;
  for (std::size_t i = 0; i < now.casters.size(); ++i) {
    const ShadowCaster &a = drawn.casters[i], &b = now.casters[i];
    if (a.primitive != b.primitive || apart(a.position, b.position, slack) || apart(a.scale, b.scale, slack))
      return false;
    // A small turn by angle t moves a unit quaternion's parts by up to about t / 2, and the
    // caster's surface by up to reach * t.
    const float turn = slack / (2 * std::max(b.reach, 0.01f));
    const Quat &p = a.rotation, &q = b.rotation;
    if (std::fabs(p.x - q.x) > turn || std::fabs(p.y - q.y) > turn || std::fabs(p.z - q.z) > turn ||
        std::fabs(p.w - q.w) > turn)
      return false;
  }
  return true;
}

bool Renderer::FindShadowTapRects(const MeshRenderer& plane, const ShadowView& view, const Mat4& viewProj, int width,
                                  int height) {
  tapRects_.clear();
  const Transform& t = plane.GetTransform();
  const Vec3 normal = Rotate(t.Rotation(), {0, 1, 0});
  // The filter reads up to two texels from a point; one more for how the map's edges round.
  const float margin = 3 * 2 * view.radius / kShadowMapSize;
  for (const ShadowCaster& c : view.casters) {
    const Vec3 h = PrimitiveHalfSize(c.primitive);
    const Mat4 model = Trs(c.position, c.rotation, c.scale);
    std::array<Vec3, 8> corners;
    for (std::size_t i = 0; i < corners.size(); ++i) {
      Vec4 w = model * Vec4{i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z, 1};
      corners[i] = {w.x, w.y, w.z};
    }
    footprint_.clear();
    if (!AppendShadowFootprint(corners, t.Position(), normal, view.lightDir, margin, footprint_)) return false;
    tapRects_.push_back(ScreenBounds(viewProj, footprint_, width, height));
  }
  MergeRects(tapRects_, kMaxTapRects);
  // Taps over the whole screen: drawing it in parts would only add a pass.
  return !(tapRects_.size() == 1 && tapRects_[0] == PixelRect{0, 0, width, height});
}

const Renderer::Mesh& Renderer::MeshFor(Primitive primitive, float radiusPixels) const {
  const auto& details = meshes_[static_cast<std::size_t>(MeshIndex(primitive))];
  return IsRound(primitive) ? details[RoundDetail(radiusPixels)] : details[0];
}

void Renderer::DrawShadowMap(ShadowMap& map, const ShadowView& view, const Mat4& lightViewProj) {
  map.view = view;
  map.lightViewProj = lightViewProj;
  map.drawn = true;
  stats_.shadowMapDrawn = true;
  glBindFramebuffer(GL_FRAMEBUFFER, map.fbo);
  glViewport(0, 0, kShadowMapSize, kShadowMapSize);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glUseProgram(Ready(depth_).id);
  glUniformMatrix4fv(depth_.Uniform("uLightViewProj"), 1, GL_FALSE, lightViewProj.Data());
  GLint model = depth_.Uniform("uModel");
  // Back faces into the map: the lit side of a caster never shadows itself. The light's view
  // is mirrored like the camera's, so front faces are clockwise here too.
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CW);
  glCullFace(GL_FRONT);
  const float texelsPerMetre = static_cast<float>(kShadowMapSize) / (2 * view.radius);
  for (const ShadowCaster& c : view.casters) {
    glUniformMatrix4fv(model, 1, GL_FALSE, Trs(c.position, c.rotation, c.scale).Data());
    const Mesh& m = MeshFor(c.primitive, RoundRadius(c.scale) * texelsPerMetre);
    glBindVertexArray(m.vao);
    glDrawElements(GL_TRIANGLES, m.count, GL_UNSIGNED_INT, nullptr);
    ++stats_.shadowCasters;
  }
  glCullFace(GL_BACK);
  glBindFramebuffer(GL_FRAMEBUFFER, target_);
}

void Renderer::DrawEffects(const std::vector<EffectVertex>& vertices, bool additive) {
  if (vertices.empty()) return;
  glUniform1i(effect_.Uniform("uAdditive"), additive ? 1 : 0);
  glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
  glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(EffectVertex)), vertices.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
}

void Renderer::DrawSlowMotionCue(Engine& engine, const Camera& cam, int width, int height) {
  // Time scale 0 is a pause or a frozen start, not slow motion: no cue then.
  double scale = engine.TimeScale();
  float target = cam.slowMotionCue && scale > 0 && scale < 1 ? 1.0f : 0.0f;
  auto step = static_cast<float>(engine.Time().unscaledDeltaTime);
  if (cam.slowMotionFade <= 0)
    cueStrength_ = target;
  else if (cueStrength_ < target)
    cueStrength_ = std::min(target, cueStrength_ + step / cam.slowMotionFade);
  else
    cueStrength_ = std::max(target, cueStrength_ - step / cam.slowMotionFade);
  stats_.slowMotionCue = cueStrength_;
  if (cueStrength_ <= 0.001f) return;
  const Color& c = cam.slowMotionColor;
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(Ready(cue_).id);
  glUniform4f(cue_.Uniform("uTint"), c.r, c.g, c.b, c.a * cueStrength_);
  glUniform1f(cue_.Uniform("uAspect"), static_cast<float>(width) / static_cast<float>(height));
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
}

void Renderer::Draw(Engine& engine, int width, int height, GLuint target) {
  stats_ = {};
  stats_.width = width;
  stats_.height = height;
  target_ = target;
  glDepthMask(GL_TRUE);
  auto cameras = engine.FindComponents<Camera>();
  if (cameras.empty() || width <= 0 || height <= 0) {
    glBindFramebuffer(GL_FRAMEBUFFER, target_);
    glViewport(0, 0, std::max(width, 0), std::max(height, 0));
    glClearColor(0.1f, 0.1f, 0.12f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return;
  }
  Camera& cam = *cameras.front();
  const Transform& ct = cam.GetTransform();
  Vec3 eye = ct.Position();
  Quat eyeRot = ct.Rotation();
  Mat4 view = ViewFromPose(eye, eyeRot);
  Mat4 proj =
      Perspective(cam.fieldOfView, static_cast<float>(width) / static_cast<float>(height), cam.nearPlane, cam.farPlane);
  Mat4 viewProj = proj * view;
  stats_.viewProj = viewProj;
  stats_.hadCamera = true;

  // The light: the first active one, shining along its forward axis.
  Vec3 lightDir{0.3f, -1, 0.2f};
  struct {
    Color color{1, 1, 1, 1}, skyColor{0.78f, 0.85f, 0.93f, 1}, groundColor{0.54f, 0.48f, 0.40f, 1};
    float intensity = 1, ambient = 0.35f;
  } light;
  auto lights = engine.FindComponents<Light>();
  if (!lights.empty()) {
    const Light& l = *lights.front();
    lightDir = l.GetTransform().Forward();
    light = {l.color, l.skyColor, l.groundColor, l.intensity, l.ambient};
  }
  lightDir = Normalize(lightDir);

  auto renderers = engine.FindComponents<MeshRenderer>();
  ShadowQuality shadows = lights.empty() ? ShadowQuality::Disable : engine.Quality().shadows;
  Mat4 lightViewProj;
  GLuint sampledMap = 0;
  const ShadowView* sampledView = nullptr;  // what the sampled map shows
  if (shadows != ShadowQuality::Disable) {
    // Fit an orthographic light frustum around every shadow caster.
    Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    ShadowView& view = shadowView_;
    view.casters.clear();
    for (MeshRenderer* r : renderers) {
      if (!r->castShadows || r->primitive == Primitive::Plane) continue;
      const Transform& t = r->GetTransform();
      Vec3 p = t.Position();
      Vec3 s = t.localScale;
      float reach =
          std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}) * (r->primitive == Primitive::Box ? 0.87f : 1.0f);
      view.casters.push_back({r->primitive, p, s, t.Rotation(), reach});
      lo = {std::min(lo.x, p.x - reach), std::min(lo.y, p.y - reach), std::min(lo.z, p.z - reach)};
      hi = {std::max(hi.x, p.x + reach), std::max(hi.y, p.y + reach), std::max(hi.z, p.z + reach)};
    }
    if (view.casters.empty()) {
      shadows = ShadowQuality::Disable;
    } else {
      Vec3 center = (lo + hi) * 0.5f;
      float radius = std::max(0.5f, Length(hi - lo) * 0.5f);
      if (radius > 40) {  // a wide level: keep resolution where the camera looks
        center = eye + ct.Forward() * 20.0f;
        radius = 40;
      }
      view.lightDir = lightDir;
      view.center = center;
      view.radius = radius;
      Mat4 lightView = ViewLookingAlong(center - lightDir * (radius * 2), lightDir);
      lightViewProj = Ortho(-radius, radius, -radius, radius, 0.01f, radius * 4) * lightView;
      SetShadowFilter(shadows);
      // A map is drawn only when the light or a caster moved visibly (see shadowMaps_).
      ShadowMap& current = shadowMaps_[static_cast<std::size_t>(currentMap_)];
      sampledMap = current.texture;
      if (!current.drawn) {
        DrawShadowMap(current, view, lightViewProj);  // the first: drawn and used at once
      } else if (!SameShadow(current.view, view)) {
        currentMap_ = 1 - currentMap_;
        DrawShadowMap(shadowMaps_[static_cast<std::size_t>(currentMap_)], view, lightViewProj);
      }
      lightViewProj = current.lightViewProj;
      sampledView = &current.view;
    }
  }
  stats_.shadows = shadows;

  // The window's frame starts only now, after the shadow pass: switching targets in the middle
  // of it would make a software renderer finish and reload the half-drawn frame.
  glBindFramebuffer(GL_FRAMEBUFFER, target_);
  glViewport(0, 0, width, height);
  glClearColor(cam.clearColor.r, cam.clearColor.g, cam.clearColor.b, 1);
  // The stencil too, where a driver gave one unasked: depth and stencil cleared apart take a
  // software rasteriser's slow path, which keeps the other's bits.
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  Vec3 camRight = Rotate(eyeRot, {1, 0, 0}), camUp = Rotate(eyeRot, {0, 1, 0}), camForward = Rotate(eyeRot, {0, 0, 1});
  // Fog: the same start and reach for meshes and effects; an end at or before the start is none.
  bool fogOn = cam.fogEnd > 0 && cam.fogEnd > cam.fogStart;
  float fogStart = fogOn ? cam.fogStart : 0, fogInv = fogOn ? 1.0f / (cam.fogEnd - cam.fogStart) : 0;
  Color fogColor = cam.FogColor();

  // The brightest flash going off lights the meshes around it.
  double now = engine.Time().time;
  const Flash* flashLight = nullptr;
  float flashPower = 0;
  for (Flash* f : engine.FindComponents<Flash>()) {
    float power = f->Strength(now) * f->lightIntensity;
    if (f->lightRange > 0 && power > flashPower) flashLight = f, flashPower = power;
  }
  stats_.flashLight = flashLight != nullptr;

  // How many pixels a metre spans one metre in front of the eye.
  const float pixelsPerMetreAtOne = static_cast<float>(height) / (2 * std::tan(cam.fieldOfView * 3.14159265f / 360.0f));

  // The view basis is mirrored against OpenGL's (see GlMath.h): front faces turn clockwise.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CW);
  // The frame's uniforms, the same for every build this frame uses; set on a build as it first
  // draws (building it then if it never has).
  std::array<bool, kLitBuilds> primed{};
  auto prime = [&](std::size_t build) -> const Program& {
    const Program& lit = Ready(lit_[build]);
    glUseProgram(lit.id);
    if (primed[build]) return lit;
    primed[build] = true;
    glUniformMatrix4fv(lit.Uniform("uViewProj"), 1, GL_FALSE, viewProj.Data());
    glUniformMatrix4fv(lit.Uniform("uLightViewProj"), 1, GL_FALSE, lightViewProj.Data());
    glUniform3f(lit.Uniform("uLightDir"), lightDir.x, lightDir.y, lightDir.z);
    SetLinear(lit.Uniform("uLightColor"), light.color, light.intensity);
    SetLinear(lit.Uniform("uSkyAmbient"), light.skyColor, light.ambient);
    SetLinear(lit.Uniform("uGroundAmbient"), light.groundColor, light.ambient);
    glUniform3f(lit.Uniform("uEye"), eye.x, eye.y, eye.z);
    glUniform3f(lit.Uniform("uViewForward"), camForward.x, camForward.y, camForward.z);
    SetLinear(lit.Uniform("uFogColor"), fogColor);
    glUniform2f(lit.Uniform("uFog"), fogStart, fogInv);
    if (flashLight) {
      Vec3 p = flashLight->GetTransform().Position();
      glUniform3f(lit.Uniform("uFlashPos"), p.x, p.y, p.z);
      SetLinear(lit.Uniform("uFlashColor"), flashLight->color, flashPower);
      glUniform1f(lit.Uniform("uFlashRange"), flashLight->lightRange);
    }
    glUniform2f(lit.Uniform("uShadowTexel"), 1.0f / kShadowMapSize, 1.0f / kShadowMapSize);
    glUniform1i(lit.Uniform("uAlbedo"), 0);
    glUniform1i(lit.Uniform("uShadowMap"), 1);
    return lit;
  };
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, sampledMap ? sampledMap : shadowMaps_[0].texture);
  glActiveTexture(GL_TEXTURE0);
  struct Slots {
    GLint model, normal, color, emissive;
    GLint scale, patternScale, patternColor, patternSpace;  // -1 in the plain build
  };
  auto patternOf = [](const MeshRenderer& r) { return r.patternScale > 0 ? r.pattern : Pattern::None; };
  // Emissive meshes are not lit, so they take no shadow either.
  auto tapsOf = [&](const MeshRenderer& r) {
    return r.receiveShadows && !r.emissive ? shadows : ShadowQuality::Disable;
  };
  auto buildOf = [&](const MeshRenderer& r, ShadowQuality taps) {
    return LitIndex(patternOf(r), flashLight != nullptr || warmingFlash_, taps, !r.material.texture.empty());
  };

  // The sky is drawn at the far plane, tested against what stands in front of it: only the rows
  // the opaque ground does not cover from edge to edge can show it.
  PixelRect skyBand{0, 0, width, height};
  if (cam.skyGradient && regionCulling_) {
    groundQuads_.clear();
    for (const MeshRenderer* r : renderers) {
      if (r->primitive != Primitive::Plane || r->material.color.a < 0.999f) continue;
      const Transform& t = r->GetTransform();
      Mat4 model = Trs(t.Position(), t.Rotation(), t.localScale);
      Vec3 h = PrimitiveHalfSize(Primitive::Plane);
      auto& quad = groundQuads_.emplace_back();
      for (std::size_t i = 0; i < quad.size(); ++i) {
        Vec4 w = model * Vec4{i == 1 || i == 2 ? h.x : -h.x, 0, i >= 2 ? h.z : -h.z, 1};
        quad[i] = {w.x, w.y, w.z};
      }
    }
    skyBand = UncoveredRows(viewProj, groundQuads_, width, height);
  }

  // Opaque first, then the sky where they left the far plane, then translucent materials without
  // depth writes. Opaque meshes go by build, one program change per build used, and planes (the
  // ground, most of the frame) after everything standing on them: what the meshes hide of them
  // fails the depth test before it is shaded. Translucent ones keep their order within each
  // pattern, which decides how they blend.
  for (int pass = 0; pass < 2; ++pass) {
    if (pass == 1) {
      if (cam.skyGradient && !skyBand.Empty()) {
        float tanY = std::tan(cam.fieldOfView * 3.14159265f / 360.0f);
        float tanX = tanY * static_cast<float>(width) / static_cast<float>(height);
        glEnable(GL_SCISSOR_TEST);
        glScissor(skyBand.x0, skyBand.y0, skyBand.x1 - skyBand.x0, skyBand.y1 - skyBand.y0);
        DrawSky(cam, camRight * tanX, camUp * tanY, camForward);
        glDisable(GL_SCISSOR_TEST);
        stats_.skyRows = skyBand.y1 - skyBand.y0;
      }
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
    }
    draws_.clear();
    for (MeshRenderer* r : renderers)
      if ((r->material.color.a < 0.999f) == (pass == 1)) draws_.push_back({r, buildOf(*r, tapsOf(*r))});
    std::stable_sort(draws_.begin(), draws_.end(), [&](const MeshDraw& a, const MeshDraw& b) {
      if (pass == 1) return patternOf(*a.renderer) < patternOf(*b.renderer);
      bool planeA = a.renderer->primitive == Primitive::Plane, planeB = b.renderer->primitive == Primitive::Plane;
      return planeA != planeB ? planeB : a.build < b.build;
    });
    std::size_t current = kLitBuilds;
    Slots u{};
    // Draws one mesh with one build; gives its triangles.
    auto drawMesh = [&](const MeshRenderer& r, std::size_t build) {
      if (build != current) {
        current = build;
        const Program& lit = prime(build);
        u = Slots{lit.Uniform("uModel"),        lit.Uniform("uNormalMatrix"), lit.Uniform("uColor"),
                  lit.Uniform("uEmissive"),     lit.Uniform("uScale"),        lit.Uniform("uPatternScale"),
                  lit.Uniform("uPatternColor"), lit.Uniform("uPatternSpace")};
      }
      const Material& mat = r.material;
      const Transform& t = r.GetTransform();
      Mat4 model = Trs(t.Position(), t.Rotation(), t.localScale);
      auto normal = NormalMatrix(model);
      glUniformMatrix4fv(u.model, 1, GL_FALSE, model.Data());
      glUniformMatrix3fv(u.normal, 1, GL_FALSE, normal.data());
      Color base = LinearFromSrgb(mat.color);
      glUniform4f(u.color, base.r, base.g, base.b, base.a);
      glUniform1i(u.emissive, r.emissive ? 1 : 0);
      if (patternOf(r) != Pattern::None) {
        glUniform3f(u.scale, t.localScale.x, t.localScale.y, t.localScale.z);
        glUniform1f(u.patternScale, r.patternScale);
        // Without a colour of its own the pattern takes a darker shade of the material.
        Color second = r.patternColor.a > 0 ? LinearFromSrgb(r.patternColor)
                                            : Color{base.r * 0.45f, base.g * 0.45f, base.b * 0.45f, 1};
        glUniform3f(u.patternColor, second.r, second.g, second.b);
        glUniform1i(u.patternSpace, r.patternSpace == PatternSpace::World ? 1 : 0);
      }
      if (!mat.texture.empty()) glBindTexture(GL_TEXTURE_2D, textures_.Get(mat.texture).id);
      // Planes are seen from both sides.
      if (r.primitive == Primitive::Plane) glDisable(GL_CULL_FACE);
      // Round shapes as finely as their size on screen needs, judged at their nearest point.
      float radiusPixels = 0;
      if (IsRound(r.primitive)) {
        float radius = RoundRadius(t.localScale);
        float depth = std::max(Dot(t.Position() - eye, camForward) - 2 * radius, cam.nearPlane);
        radiusPixels = radius * pixelsPerMetreAtOne / depth;
      }
      const Mesh& m = MeshFor(r.primitive, radiusPixels);
      glBindVertexArray(m.vao);
      glDrawElements(GL_TRIANGLES, m.count, GL_UNSIGNED_INT, nullptr);
      if (r.primitive == Primitive::Plane) glEnable(GL_CULL_FACE);
      return m.count / 3;
    };
    for (const MeshDraw& d : draws_) {
      const MeshRenderer& r = *d.renderer;
      ++stats_.meshes;
      // A ground taking shadows takes its taps only where a caster's shadow can fall: first
      // those rectangles, then the rest of it without taps. What the rectangles drew is at the
      // same depth (the lit program's position is invariant across its builds), so a strict
      // depth test leaves it alone.
      if (pass == 0 && regionCulling_ && tapsOf(r) != ShadowQuality::Disable && r.primitive == Primitive::Plane &&
          sampledView && FindShadowTapRects(r, *sampledView, viewProj, width, height)) {
        glEnable(GL_SCISSOR_TEST);
        for (const PixelRect& rect : tapRects_) {
          glScissor(rect.x0, rect.y0, rect.x1 - rect.x0, rect.y1 - rect.y0);
          drawMesh(r, d.build);
          stats_.shadowTapPixels += rect.Area();
        }
        glDisable(GL_SCISSOR_TEST);
        stats_.shadowTapRects += static_cast<int>(tapRects_.size());
        glDepthFunc(GL_LESS);
        stats_.triangles += drawMesh(r, buildOf(r, ShadowQuality::Disable));
        glDepthFunc(GL_LEQUAL);
        continue;
      }
      stats_.triangles += drawMesh(r, d.build);
    }
  }

  // Effects: camera-facing geometry, solid shapes blended over the scene, then glows added to it;
  // both test depth against the meshes and write none.
  glDisable(GL_CULL_FACE);
  effects_.Clear();
  EffectView seen{eye, camRight, camUp, now};
  for (LineRenderer* line : engine.FindComponents<LineRenderer>()) effects_.AddLine(*line, seen);
  for (ParticleBurst* burst : engine.FindComponents<ParticleBurst>())
    effects_.AddBurst(*burst, burst->GetTransform().Position(), seen);
  for (Trail* trail : engine.FindComponents<Trail>()) effects_.AddTrail(*trail, trail->GetTransform().Position(), seen);
  for (Flash* flash : engine.FindComponents<Flash>()) effects_.AddFlash(*flash, flash->GetTransform().Position(), seen);
  stats_.particles = effects_.particles;
  stats_.trailSegments = effects_.trailSegments;
  stats_.flashes = effects_.flashes;
  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);
  if (!effects_.blended.empty() || !effects_.glowing.empty()) {
    const Program& effect = Ready(effect_);
    glUseProgram(effect.id);
    glUniformMatrix4fv(effect.Uniform("uViewProj"), 1, GL_FALSE, viewProj.Data());
    glUniform3f(effect.Uniform("uEye"), eye.x, eye.y, eye.z);
    glUniform3f(effect.Uniform("uViewForward"), camForward.x, camForward.y, camForward.z);
    glUniform2f(effect.Uniform("uFog"), fogStart, fogInv);
    glUniform3f(effect.Uniform("uFogColor"), fogColor.r, fogColor.g, fogColor.b);
    glBindVertexArray(dynamicVao_);
    DrawEffects(effects_.blended, false);
    DrawEffects(effects_.glowing, true);
  }

  DrawSlowMotionCue(engine, cam, width, height);

  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glFrontFace(GL_CCW);
  glBindVertexArray(0);
}

}  // namespace engine::desktop
