#include "engine/Rendering.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Registry.h"

namespace engine {

// The display curve as a plain 2.2 power: the shaders use the same, so a colour that goes in and
// comes straight out (the horizon under full fog) is the colour that was authored.
float LinearFromSrgb(float c) { return std::pow(std::clamp(c, 0.0f, 1.0f), 2.2f); }
float SrgbFromLinear(float c) { return std::pow(std::clamp(c, 0.0f, 1.0f), 1 / 2.2f); }
Color LinearFromSrgb(Color c) { return {LinearFromSrgb(c.r), LinearFromSrgb(c.g), LinearFromSrgb(c.b), c.a}; }

void ParticleBurst::OnEnable() { startedAt = GetEngine().Time().time; }

void Flash::OnEnable() { Play(); }
void Flash::Play() { startedAt = GetEngine().Time().time; }

float Flash::Strength(double now) const {
  if (startedAt < 0 || duration <= 0) return 0;
  auto age = static_cast<float>(now - startedAt);
  if (age < 0 || age >= duration) return 0;
  float t = 1 - age / duration;
  return t * t;  // a quick fall, like the real thing
}

void Trail::OnEnable() {
  points_.clear();
  Record(GetTransform().Position(), GetEngine().Time().time);
}

void Trail::LateUpdate() { Record(GetTransform().Position(), GetEngine().Time().time); }

void Trail::Record(Vec3 position, double now) {
  // A body moves in fixed steps, so some frames find it where it was: those add nothing.
  if (points_.empty() || Length(position - points_.back().position) > 1e-4f) points_.push_back({position, now});
  // Keep one point older than the reach, so the tail can be cut exactly at it.
  while (points_.size() > 2 && points_[1].time <= now - length) points_.pop_front();
  while (points_.size() > kMaxPoints) points_.pop_front();
}

void RegisterRenderingComponents(ComponentRegistry& r) {
  r.Register<Camera>("Camera")
      .Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearPlane", &Camera::nearPlane)
      .Field("farPlane", &Camera::farPlane)
      .Field("clearColor", &Camera::clearColor)
      .Field("skyGradient", &Camera::skyGradient)
      .Field("horizonColor", &Camera::horizonColor)
      .Field("fogStart", &Camera::fogStart)
      .Field("fogEnd", &Camera::fogEnd)
      .Field("slowMotionCue", &Camera::slowMotionCue)
      .Field("slowMotionColor", &Camera::slowMotionColor)
      .Field("slowMotionFade", &Camera::slowMotionFade);
  r.Register<Light>("Light")
      .Field("color", &Light::color)
      .Field("intensity", &Light::intensity)
      .Field("ambient", &Light::ambient)
      .Field("skyColor", &Light::skyColor)
      .Field("groundColor", &Light::groundColor);
  r.Register<MeshRenderer>("MeshRenderer")
      .Field("primitive", &MeshRenderer::primitive)
      .Field("material", &MeshRenderer::material)
      .Field("castShadows", &MeshRenderer::castShadows)
      .Field("receiveShadows", &MeshRenderer::receiveShadows)
      .Field("pattern", &MeshRenderer::pattern)
      .Field("patternScale", &MeshRenderer::patternScale)
      .Field("patternColor", &MeshRenderer::patternColor)
      .Field("patternSpace", &MeshRenderer::patternSpace)
      .Field("emissive", &MeshRenderer::emissive);
  r.Register<LineRenderer>("LineRenderer")
      .Field("points", &LineRenderer::points)
      .Field("width", &LineRenderer::width)
      .Field("color", &LineRenderer::color);
  r.Register<ParticleBurst>("ParticleBurst")
      .Field("count", &ParticleBurst::count)
      .Field("speed", &ParticleBurst::speed)
      .Field("lifetime", &ParticleBurst::lifetime)
      .Field("size", &ParticleBurst::size)
      .Field("color", &ParticleBurst::color)
      .Field("gravity", &ParticleBurst::gravity)
      .Field("emissive", &ParticleBurst::emissive);
  r.Register<Flash>("Flash")
      .Field("size", &Flash::size)
      .Field("duration", &Flash::duration)
      .Field("color", &Flash::color)
      .Field("lightRange", &Flash::lightRange)
      .Field("lightIntensity", &Flash::lightIntensity)
      .Method("Play", &Flash::Play);
  r.Register<Trail>("Trail")
      .Field("length", &Trail::length)
      .Field("width", &Trail::width)
      .Field("color", &Trail::color)
      .Field("emissive", &Trail::emissive);
}

}  // namespace engine
