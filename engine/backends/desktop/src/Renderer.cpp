#include "Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "Textures.h"
#include "engine/Engine.h"
#include "engine/Rendering.h"

namespace engine::desktop {
namespace {

constexpr float kGravity = 9.81f;

int MeshIndex(Primitive p) { return static_cast<int>(p); }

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

}  // namespace

Renderer::Renderer(GlslDialect dialect, Textures& textures) : textures_(textures) {
  lit_.id = BuildProgram(kLitShader, dialect);
  depth_.id = BuildProgram(kDepthShader, dialect);
  color_.id = BuildProgram(kColorShader, dialect);
  sky_.id = BuildProgram(kSkyShader, dialect);

  for (Primitive p : {Primitive::Box, Primitive::Sphere, Primitive::Capsule, Primitive::Cylinder, Primitive::Plane}) {
    MeshData data = BuildPrimitive(p);
    Mesh& m = meshes_[static_cast<std::size_t>(MeshIndex(p))];
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ibo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(Vertex)), data.vertices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
    m.count = static_cast<GLsizei>(data.indices.size());
  }
  glBindVertexArray(0);

  glGenVertexArrays(1, &emptyVao_);
  glGenVertexArrays(1, &dynamicVao_);
  glGenBuffers(1, &dynamicVbo_);
  glBindVertexArray(dynamicVao_);
  glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ColorVertex),
                        reinterpret_cast<void*>(offsetof(ColorVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ColorVertex),
                        reinterpret_cast<void*>(offsetof(ColorVertex, color)));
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
  for (Mesh& m : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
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
  for (Program* p : {&lit_, &depth_, &color_, &sky_}) glDeleteProgram(p->id);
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

void Renderer::DrawSky(const Color& top, const Color& horizon) {
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glUseProgram(sky_.id);
  glUniform4f(sky_.Uniform("uTop"), top.r, top.g, top.b, top.a);
  glUniform4f(sky_.Uniform("uHorizon"), horizon.r, horizon.g, horizon.b, horizon.a);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);
}

void Renderer::DrawShadowMap(Engine& engine, ShadowMap& map, std::vector<float> key, const Mat4& lightViewProj) {
  map.key = std::move(key);
  map.lightViewProj = lightViewProj;
  map.drawn = true;
  stats_.shadowMapDrawn = true;
  glBindFramebuffer(GL_FRAMEBUFFER, map.fbo);
  glViewport(0, 0, kShadowMapSize, kShadowMapSize);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glUseProgram(depth_.id);
  glUniformMatrix4fv(depth_.Uniform("uLightViewProj"), 1, GL_FALSE, lightViewProj.Data());
  GLint model = depth_.Uniform("uModel");
  // Back faces into the map: the lit side of a caster never shadows itself. The light's view
  // is mirrored like the camera's, so front faces are clockwise here too.
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CW);
  glCullFace(GL_FRONT);
  for (MeshRenderer* r : engine.FindComponents<MeshRenderer>()) {
    if (!r->castShadows || r->primitive == Primitive::Plane) continue;
    const Transform& t = r->GetTransform();
    glUniformMatrix4fv(model, 1, GL_FALSE, Trs(t.Position(), t.Rotation(), t.localScale).Data());
    const Mesh& m = meshes_[static_cast<std::size_t>(MeshIndex(r->primitive))];
    glBindVertexArray(m.vao);
    glDrawElements(GL_TRIANGLES, m.count, GL_UNSIGNED_INT, nullptr);
    ++stats_.shadowCasters;
  }
  glCullFace(GL_BACK);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void Renderer::DrawDynamic(const std::vector<ColorVertex>& vertices, const Mat4& viewProj) {
  if (vertices.empty()) return;
  glUseProgram(color_.id);
  glUniformMatrix4fv(color_.Uniform("uViewProj"), 1, GL_FALSE, viewProj.Data());
  glBindVertexArray(dynamicVao_);
  glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(ColorVertex)), vertices.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
}

void Renderer::Draw(Engine& engine, int width, int height) {
  stats_ = {};
  glDepthMask(GL_TRUE);
  auto cameras = engine.FindComponents<Camera>();
  if (cameras.empty() || width <= 0 || height <= 0) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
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
  Color lightColor{1, 1, 1, 1};
  float intensity = 1, ambient = 0.35f;
  auto lights = engine.FindComponents<Light>();
  if (!lights.empty()) {
    lightDir = lights.front()->GetTransform().Forward();
    lightColor = lights.front()->color;
    intensity = lights.front()->intensity;
    ambient = lights.front()->ambient;
  }
  lightDir = Normalize(lightDir);

  auto renderers = engine.FindComponents<MeshRenderer>();
  ShadowQuality shadows = lights.empty() ? ShadowQuality::Disable : engine.Quality().shadows;
  Mat4 lightViewProj;
  GLuint sampledMap = 0;
  if (shadows != ShadowQuality::Disable) {
    // Fit an orthographic light frustum around every shadow caster.
    Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    int casters = 0;
    std::vector<float> key{lightDir.x, lightDir.y, lightDir.z};
    for (MeshRenderer* r : renderers) {
      if (!r->castShadows || r->primitive == Primitive::Plane) continue;
      const Transform& t = r->GetTransform();
      Vec3 p = t.Position();
      Vec3 s = t.localScale;
      Quat q = t.Rotation();
      key.insert(key.end(), {static_cast<float>(r->primitive), p.x, p.y, p.z, q.x, q.y, q.z, q.w, s.x, s.y, s.z});
      float reach =
          std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}) * (r->primitive == Primitive::Box ? 0.87f : 1.0f);
      lo = {std::min(lo.x, p.x - reach), std::min(lo.y, p.y - reach), std::min(lo.z, p.z - reach)};
      hi = {std::max(hi.x, p.x + reach), std::max(hi.y, p.y + reach), std::max(hi.z, p.z + reach)};
      ++casters;
    }
    if (casters == 0) {
      shadows = ShadowQuality::Disable;
    } else {
      Vec3 center = (lo + hi) * 0.5f;
      float radius = std::max(0.5f, Length(hi - lo) * 0.5f);
      if (radius > 40) {  // a wide level: keep resolution where the camera looks
        center = eye + ct.Forward() * 20.0f;
        radius = 40;
      }
      Mat4 lightView = ViewLookingAlong(center - lightDir * (radius * 2), lightDir);
      lightViewProj = Ortho(-radius, radius, -radius, radius, 0.01f, radius * 4) * lightView;
      SetShadowFilter(shadows);
      // A map is drawn only when the light or a caster changed (see shadowMaps_).
      ShadowMap& current = shadowMaps_[static_cast<std::size_t>(currentMap_)];
      sampledMap = current.texture;
      if (!current.drawn) {
        DrawShadowMap(engine, current, std::move(key), lightViewProj);  // the first: drawn and used at once
      } else if (key != current.key) {
        currentMap_ = 1 - currentMap_;
        DrawShadowMap(engine, shadowMaps_[static_cast<std::size_t>(currentMap_)], std::move(key), lightViewProj);
      }
      lightViewProj = current.lightViewProj;
    }
  }
  stats_.shadows = shadows;

  // The window's frame starts only now, after the shadow pass: switching targets in the middle
  // of it would make a software renderer finish and reload the half-drawn frame.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  glClearColor(cam.clearColor.r, cam.clearColor.g, cam.clearColor.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (cam.skyGradient) DrawSky(cam.clearColor, cam.horizonColor);

  // The view basis is mirrored against OpenGL's (see GlMath.h): front faces turn clockwise.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CW);
  glUseProgram(lit_.id);
  glUniformMatrix4fv(lit_.Uniform("uViewProj"), 1, GL_FALSE, viewProj.Data());
  glUniformMatrix4fv(lit_.Uniform("uLightViewProj"), 1, GL_FALSE, lightViewProj.Data());
  glUniform3f(lit_.Uniform("uLightDir"), lightDir.x, lightDir.y, lightDir.z);
  glUniform3f(lit_.Uniform("uLightColor"), lightColor.r * intensity, lightColor.g * intensity,
              lightColor.b * intensity);
  glUniform1f(lit_.Uniform("uAmbient"), ambient);
  glUniform2f(lit_.Uniform("uShadowTexel"), 1.0f / kShadowMapSize, 1.0f / kShadowMapSize);
  glUniform1i(lit_.Uniform("uAlbedo"), 0);
  glUniform1i(lit_.Uniform("uShadowMap"), 1);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, sampledMap ? sampledMap : shadowMaps_[0].texture);
  glActiveTexture(GL_TEXTURE0);
  GLint uModel = lit_.Uniform("uModel"), uNormal = lit_.Uniform("uNormalMatrix"), uColor = lit_.Uniform("uColor");
  GLint uUseTexture = lit_.Uniform("uUseTexture"), uShadowMode = lit_.Uniform("uShadowMode");
  int shadowMode = shadows == ShadowQuality::Disable ? 0 : shadows == ShadowQuality::HardOnly ? 1 : 2;

  // Opaque first; translucent materials after, without depth writes.
  for (int pass = 0; pass < 2; ++pass) {
    if (pass == 1) {
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
    }
    for (MeshRenderer* r : renderers) {
      const Material& mat = r->material;
      if ((mat.color.a < 0.999f) != (pass == 1)) continue;
      const Transform& t = r->GetTransform();
      Mat4 model = Trs(t.Position(), t.Rotation(), t.localScale);
      auto normal = NormalMatrix(model);
      glUniformMatrix4fv(uModel, 1, GL_FALSE, model.Data());
      glUniformMatrix3fv(uNormal, 1, GL_FALSE, normal.data());
      glUniform4f(uColor, mat.color.r, mat.color.g, mat.color.b, mat.color.a);
      bool textured = !mat.texture.empty();
      glUniform1i(uUseTexture, textured ? 1 : 0);
      if (textured) glBindTexture(GL_TEXTURE_2D, textures_.Get(mat.texture).id);
      glUniform1i(uShadowMode, r->receiveShadows ? shadowMode : 0);
      // Planes are seen from both sides.
      if (r->primitive == Primitive::Plane) glDisable(GL_CULL_FACE);
      const Mesh& m = meshes_[static_cast<std::size_t>(MeshIndex(r->primitive))];
      glBindVertexArray(m.vao);
      glDrawElements(GL_TRIANGLES, m.count, GL_UNSIGNED_INT, nullptr);
      if (r->primitive == Primitive::Plane) glEnable(GL_CULL_FACE);
      ++stats_.meshes;
    }
  }

  // Lines and particles: camera-facing quads in one unlit, blended batch.
  glDisable(GL_CULL_FACE);
  scratch_.clear();
  Vec3 camRight = Rotate(eyeRot, {1, 0, 0}), camUp = Rotate(eyeRot, {0, 1, 0});
  auto quad = [this](Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color col) {
    scratch_.insert(scratch_.end(), {{a, col}, {b, col}, {c, col}, {a, col}, {c, col}, {d, col}});
  };
  for (LineRenderer* line : engine.FindComponents<LineRenderer>()) {
    for (std::size_t i = 0; i + 1 < line->points.size(); ++i) {
      Vec3 p0 = line->points[i], p1 = line->points[i + 1];
      Vec3 side = Normalize(Cross(p1 - p0, eye - p0)) * (line->width * 0.5f);
      quad(p0 - side, p0 + side, p1 + side, p1 - side, line->color);
    }
  }
  double now = engine.Time().time;
  for (ParticleBurst* burst : engine.FindComponents<ParticleBurst>()) {
    if (burst->startedAt < 0) continue;
    auto age = static_cast<float>(now - burst->startedAt);
    if (age < 0 || age >= burst->lifetime) continue;
    Vec3 origin = burst->GetTransform().Position();
    float fade = 1 - age / burst->lifetime;
    Color col = burst->color;
    col.a *= fade;
    float half = burst->size * 0.5f * (0.5f + 0.5f * fade);
    for (int i = 0; i < burst->count; ++i) {
      Vec3 p = origin + ParticleDirection(i) * (burst->speed * age) + Vec3{0, -0.5f * kGravity * age * age, 0};
      Vec3 r = camRight * half, u = camUp * half;
      quad(p - r - u, p + r - u, p + r + u, p - r + u, col);
    }
  }
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  DrawDynamic(scratch_, viewProj);

  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glFrontFace(GL_CCW);
  glBindVertexArray(0);
}

}  // namespace engine::desktop
