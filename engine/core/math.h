// Vector and rotation helpers over glm, in the world's conventions: Y up, Z forward,
// X right (left-handed). A positive yaw turns +Z toward +X (clockwise seen from
// above); a positive pitch tips the forward axis down. Euler angles are degrees,
// applied Z, then X, then Y. The renderer converts to GL's clip space in one place.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace nf {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;
// Linear RGBA, each 0–1.
using Color = glm::vec4;

namespace axis {
inline constexpr Vector3 kRight{1, 0, 0};
inline constexpr Vector3 kUp{0, 1, 0};
inline constexpr Vector3 kForward{0, 0, 1};
}  // namespace axis

inline Quaternion IdentityRotation() { return Quaternion(1, 0, 0, 0); }

// Rotation of `degrees` about `axis` (need not be normalised; a zero axis gives identity).
Quaternion AngleAxis(float degrees, Vector3 axis);

// Rotation from Euler angles in degrees: Z first, then X, then Y.
Quaternion Euler(Vector3 degrees);
inline Quaternion Euler(float x, float y, float z) { return Euler(Vector3(x, y, z)); }

// Euler angles in degrees, each in [0, 360), such that Euler(EulerAngles(q)) == q.
Vector3 EulerAngles(Quaternion q);

// The rotation whose forward axis is `forward` and whose up axis lies in the plane of
// `forward` and `up`. A zero forward gives identity; a forward parallel to up keeps
// the turn about the shortest arc.
Quaternion LookRotation(Vector3 forward, Vector3 up = axis::kUp);

Quaternion Slerp(Quaternion from, Quaternion to, float t);  // t clamped to 0–1
Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);
float Angle(Quaternion a, Quaternion b);  // degrees, 0–180

inline Vector3 Rotate(Quaternion q, Vector3 v) { return q * v; }
inline float Distance(Vector3 a, Vector3 b) { return glm::length(a - b); }
inline float Magnitude(Vector3 v) { return glm::length(v); }
Vector3 Normalized(Vector3 v);  // zero stays zero
inline float Dot(Vector3 a, Vector3 b) { return glm::dot(a, b); }
// Left-handed cross product: Cross(kUp, kForward) == kRight.
inline Vector3 Cross(Vector3 a, Vector3 b) { return glm::cross(a, b); }
inline Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * glm::clamp(t, 0.0f, 1.0f); }
Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistance);
float Lerp(float a, float b, float t);  // t clamped to 0–1
float MoveTowards(float current, float target, float maxDelta);
// Signed angle in degrees from `from` to `to` about `axis`, -180–180.
float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);

// A point-and-direction transform as a matrix: translation, then rotation, then scale.
Matrix4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);

// World-space axis-aligned bounds.
struct Bounds {
  Vector3 center{0};
  Vector3 extents{0};  // half the size on each axis
  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  Vector3 size() const { return extents * 2.0f; }
  bool Contains(Vector3 p) const;
  void Encapsulate(Vector3 p);
};

}  // namespace nf
