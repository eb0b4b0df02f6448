// Small value types shared by every layer: vectors, quaternions, colours and rectangles.
// Screen space has its origin at the top left, y down, in pixels. World space is right-handed, y up.
#pragma once

#include <cmath>

namespace engine {

// A point or offset on the screen (pixels) or in a plane.
struct Vec2 {
  float x = 0;  // right
  float y = 0;  // down on the screen
  // Component-wise sum.
  friend constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  // Component-wise difference.
  friend constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  // Scaled by `s`.
  friend constexpr Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
  // Exact equality of both components.
  friend constexpr bool operator==(Vec2, Vec2) = default;
};

// A point, direction or scale in world space (metres; right-handed, y up).
struct Vec3 {
  float x = 0;  // along the x axis
  float y = 0;  // along the y axis: up in world space
  float z = 0;  // along the z axis
  // Component-wise sum.
  friend constexpr Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  // Component-wise difference.
  friend constexpr Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  // The opposite vector.
  friend constexpr Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
  // Scaled by `s`.
  friend constexpr Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  // Scaled by `s`.
  friend constexpr Vec3 operator*(float s, Vec3 a) { return a * s; }
  // Divided by `s` (no check for 0).
  friend constexpr Vec3 operator/(Vec3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
  // Adds `b` in place.
  Vec3& operator+=(Vec3 b) { return *this = *this + b; }
  // Subtracts `b` in place.
  Vec3& operator-=(Vec3 b) { return *this = *this - b; }
  // Exact equality of all components.
  friend constexpr bool operator==(Vec3, Vec3) = default;
};

// The dot product.
constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// The cross product (right-handed).
constexpr Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
// The length.
inline float Length(Vec3 a) { return std::sqrt(Dot(a, a)); }
// The unit vector along `a`; the zero vector for a (nearly) zero `a`.
inline Vec3 Normalize(Vec3 a) {
  float l = Length(a);
  return l > 1e-8f ? a / l : Vec3{};
}
// `a` at t = 0, `b` at t = 1, on the straight line between (t is not clamped).
constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }

// Unit quaternion; identity by default.
struct Quat {
  float x = 0;  // vector part
  float y = 0;  // vector part
  float z = 0;  // vector part
  float w = 1;  // scalar part
  // Exact equality of all components (q and -q are the same rotation but not equal).
  friend constexpr bool operator==(Quat, Quat) = default;
};

// The rotation `b` followed by `a`.
inline Quat operator*(Quat a, Quat b) {
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
          a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}
// `v` rotated by `q`.
inline Vec3 Rotate(Quat q, Vec3 v) {
  Vec3 u{q.x, q.y, q.z};
  Vec3 t = Cross(u, v) * 2.0f;
  return v + t * q.w + Cross(u, t);
}
// The inverse rotation of a unit quaternion.
inline Quat Conjugate(Quat q) { return {-q.x, -q.y, -q.z, q.w}; }
// A rotation of `radians` about `axis` (normalised here), counter-clockwise looking down the axis.
inline Quat AxisAngle(Vec3 axis, float radians) {
  Vec3 a = Normalize(axis);
  float s = std::sin(radians * 0.5f);
  return {a.x * s, a.y * s, a.z * s, std::cos(radians * 0.5f)};
}
// Rotation from Euler angles in degrees, applied z, then x, then y (yaw last).
inline Quat FromEulerDegrees(Vec3 e) {
  constexpr float k = 3.14159265358979f / 180.0f;
  return AxisAngle({0, 1, 0}, e.y * k) * AxisAngle({1, 0, 0}, e.x * k) * AxisAngle({0, 0, 1}, e.z * k);
}
// `q` scaled to unit length; the identity for a (nearly) zero `q`.
inline Quat Normalize(Quat q) {
  float l = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  return l > 1e-8f ? Quat{q.x / l, q.y / l, q.z / l, q.w / l} : Quat{};
}
// The rotation `t` of the way from `a` to `b` along the shorter arc (t from 0 to 1).
Quat Slerp(Quat a, Quat b, float t);

// A colour with alpha, each channel 0..1 (white by default).
struct Color {
  float r = 1;  // red
  float g = 1;  // green
  float b = 1;  // blue
  float a = 1;  // alpha: 0 transparent, 1 opaque
  // Exact equality of all channels.
  friend constexpr bool operator==(Color, Color) = default;
};

// Axis-aligned rectangle in screen pixels, origin at its top left.
struct Rect {
  float x = 0;       // left edge
  float y = 0;       // top edge
  float width = 0;   // pixels to the right
  float height = 0;  // pixels down
  // Whether `p` lies inside (left and top edges included, right and bottom excluded).
  constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  // The middle point.
  constexpr Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // Exact equality of all four values.
  friend constexpr bool operator==(Rect, Rect) = default;
};

}  // namespace engine
