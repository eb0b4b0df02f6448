// Rotation helpers for building and driving limbs (private to the package).
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/Math.h"

namespace ragdoll::detail {

using engine::Quat;
using engine::Vec3;

// The shortest rotation taking unit vector `a` to unit vector `b`.
inline Quat FromTo(Vec3 a, Vec3 b) {
  float d = engine::Dot(a, b);
  if (d > 0.99999f) return {};
  if (d < -0.99999f) {
    Vec3 axis = engine::Cross({1, 0, 0}, a);
    if (engine::Length(axis) < 1e-4f) axis = engine::Cross({0, 0, 1}, a);
    return engine::AxisAngle(axis, 3.14159265f);
  }
  Vec3 c = engine::Cross(a, b);
  return engine::Normalize(Quat{c.x, c.y, c.z, 1 + d});
}

// The rotation whose columns are the orthonormal axes x, y, z.
inline Quat FromBasis(Vec3 x, Vec3 y, Vec3 z) {
  float m00 = x.x, m10 = x.y, m20 = x.z, m01 = y.x, m11 = y.y, m21 = y.z, m02 = z.x, m12 = z.y, m22 = z.z;
  float trace = m00 + m11 + m22;
  Quat q;
  if (trace > 0) {
    float s = std::sqrt(trace + 1) * 2;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1 + m00 - m11 - m22) * 2;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1 + m11 - m00 - m22) * 2;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1 + m22 - m00 - m11) * 2;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return engine::Normalize(q);
}

// The angular velocity that turns `from` into `to` in `dt` seconds (the short way).
inline Vec3 AngularVelocity(Quat from, Quat to, float dt) {
  Quat d = engine::Normalize(to * engine::Conjugate(from));
  if (d.w < 0) d = {-d.x, -d.y, -d.z, -d.w};
  float w = std::clamp(d.w, -1.0f, 1.0f);
  float angle = 2 * std::acos(w);
  float s = std::sqrt(std::max(0.0f, 1 - w * w));
  if (s < 1e-6f) return {};
  return Vec3{d.x, d.y, d.z} * (angle / (s * dt));
}

inline float Smoothstep(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

inline float Yaw(Quat q) {
  Vec3 f = engine::Rotate(q, {0, 0, 1});
  return std::atan2(f.x, f.z);
}

}  // namespace ragdoll::detail
