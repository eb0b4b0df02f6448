// Column-major 4x4 matrices for the renderer, in OpenGL's clip conventions (z in -1..1).
//
// Views follow the engine's object axes: the camera looks along its forward axis (+z), its
// right axis (+x) is screen right and its up axis (+y) screen up. That basis is mirrored with
// respect to OpenGL's eye space, so the renderer treats clockwise triangles as front faces.
#pragma once

#include <array>
#include <cmath>

#include "engine/Math.h"

namespace engine::desktop {

struct Mat4 {
  std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // m[col * 4 + row]
  float& At(int row, int col) { return m[col * 4 + row]; }
  float At(int row, int col) const { return m[col * 4 + row]; }
  const float* Data() const { return m.data(); }

  friend Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
      for (int row = 0; row < 4; ++row) {
        float s = 0;
        for (int k = 0; k < 4; ++k) s += a.At(row, k) * b.At(k, c);
        r.At(row, c) = s;
      }
    return r;
  }
};

struct Vec4 {
  float x = 0, y = 0, z = 0, w = 0;
};

inline Vec4 operator*(const Mat4& a, Vec4 v) {
  return {a.At(0, 0) * v.x + a.At(0, 1) * v.y + a.At(0, 2) * v.z + a.At(0, 3) * v.w,
          a.At(1, 0) * v.x + a.At(1, 1) * v.y + a.At(1, 2) * v.z + a.At(1, 3) * v.w,
          a.At(2, 0) * v.x + a.At(2, 1) * v.y + a.At(2, 2) * v.z + a.At(2, 3) * v.w,
          a.At(3, 0) * v.x + a.At(3, 1) * v.y + a.At(3, 2) * v.z + a.At(3, 3) * v.w};
}

// Translation * rotation * scale.
inline Mat4 Trs(Vec3 t, Quat q, Vec3 s) {
  Vec3 x = Rotate(q, {1, 0, 0}) * s.x, y = Rotate(q, {0, 1, 0}) * s.y, z = Rotate(q, {0, 0, 1}) * s.z;
  Mat4 r;
  r.m = {x.x, x.y, x.z, 0, y.x, y.y, y.z, 0, z.x, z.y, z.z, 0, t.x, t.y, t.z, 1};
  return r;
}

// World to view for an eye at `eye` with the given (orthonormal) right, up and forward axes.
inline Mat4 ViewFromAxes(Vec3 eye, Vec3 right, Vec3 up, Vec3 forward) {
  Mat4 v;
  Vec3 back = -forward;
  v.m = {right.x, up.x, back.x, 0, right.y,          up.y,          back.y,          0,
         right.z, up.z, back.z, 0, -Dot(right, eye), -Dot(up, eye), -Dot(back, eye), 1};
  return v;
}

inline Mat4 ViewFromPose(Vec3 eye, Quat rotation) {
  return ViewFromAxes(eye, Rotate(rotation, {1, 0, 0}), Rotate(rotation, {0, 1, 0}), Rotate(rotation, {0, 0, 1}));
}

// A view looking along `forward` with the world's up kept as close to screen up as it can be.
inline Mat4 ViewLookingAlong(Vec3 eye, Vec3 forward) {
  Vec3 f = Normalize(forward);
  Vec3 worldUp = std::fabs(f.y) > 0.99f ? Vec3{0, 0, 1} : Vec3{0, 1, 0};
  Vec3 right = Normalize(Cross(worldUp, f));  // +x when looking along +z, as ViewFromPose
  Vec3 up = Cross(f, right);
  return ViewFromAxes(eye, right, up, f);
}

inline Mat4 Perspective(float fovYDegrees, float aspect, float zNear, float zFar) {
  float f = 1.0f / std::tan(fovYDegrees * 3.14159265358979f / 360.0f);
  Mat4 p;
  p.m = {f / aspect,
         0,
         0,
         0,
         0,
         f,
         0,
         0,
         0,
         0,
         (zFar + zNear) / (zNear - zFar),
         -1,
         0,
         0,
         2 * zFar * zNear / (zNear - zFar),
         0};
  return p;
}

inline Mat4 Ortho(float l, float r, float b, float t, float n, float f) {
  Mat4 o;
  o.m = {
      2 / (r - l),        0, 0, 0, 0, 2 / (t - b), 0, 0, 0, 0, -2 / (f - n), 0, -(r + l) / (r - l), -(t + b) / (t - b),
      -(f + n) / (f - n), 1};
  return o;
}

// Inverse-transpose of the upper 3x3, for normals under non-uniform scale.
inline std::array<float, 9> NormalMatrix(const Mat4& a) {
  float a00 = a.At(0, 0), a01 = a.At(0, 1), a02 = a.At(0, 2);
  float a10 = a.At(1, 0), a11 = a.At(1, 1), a12 = a.At(1, 2);
  float a20 = a.At(2, 0), a21 = a.At(2, 1), a22 = a.At(2, 2);
  float det = a00 * (a11 * a22 - a12 * a21) - a01 * (a10 * a22 - a12 * a20) + a02 * (a10 * a21 - a11 * a20);
  float inv = std::fabs(det) > 1e-12f ? 1.0f / det : 0.0f;
  // Cofactor matrix / det is the inverse-transpose; stored column-major.
  return {(a11 * a22 - a12 * a21) * inv,  -(a01 * a22 - a02 * a21) * inv, (a01 * a12 - a02 * a11) * inv,
          -(a10 * a22 - a12 * a20) * inv, (a00 * a22 - a02 * a20) * inv,  -(a00 * a12 - a02 * a10) * inv,
          (a10 * a21 - a11 * a20) * inv,  -(a00 * a21 - a01 * a20) * inv, (a00 * a11 - a01 * a10) * inv};
}

// World point to window pixels (origin top left) through a view-projection matrix.
inline Vec2 ProjectToPixels(const Mat4& viewProj, Vec3 p, float width, float height) {
  Vec4 c = viewProj * Vec4{p.x, p.y, p.z, 1};
  return {(c.x / c.w * 0.5f + 0.5f) * width, (0.5f - c.y / c.w * 0.5f) * height};
}

}  // namespace engine::desktop
