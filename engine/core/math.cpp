/*
 * Builds and takes apart rotations, and steps values towards targets. Euler composes three
 * AngleAxis turns and EulerAngles inverts that product, so a change of order in one must be
 * matched in the other. RotateTowards measures with Angle and moves with Slerp. Inputs to acos and
 * asin are clamped, because rounding just past 1 would give NaN.
 */
#include "engine/core/math.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace nf {
namespace {

float WrapDegrees(float degrees) {
  // fmod keeps the sign of its input: -90 stays -90 and becomes 270 below.
  float wrapped = std::fmod(degrees, 360.0f);
  if (wrapped < 0) wrapped += 360.0f;
  // A tiny negative such as -1e-8 rounds to exactly 360 when 360 is added, which must come out as
  // 0.
  if (wrapped >= 360.0f) wrapped -= 360.0f;
  return wrapped;
}

}  // namespace

Quaternion AngleAxis(float degrees, Vector3 axis) {
  float length = glm::length(axis);
  if (length <= 0) return IdentityRotation();
  return glm::angleAxis(glm::radians(degrees), axis / length);
}

Quaternion Euler(Vector3 degrees) {
  // Applied Z, then X, then Y: the Y rotation is the outermost factor.
  return AngleAxis(degrees.y, axis::kUp) * AngleAxis(degrees.x, axis::kRight) *
         AngleAxis(degrees.z, axis::kForward);
}

Vector3 EulerAngles(Quaternion q) {
  q = glm::normalize(q);
  Vector3 forward = q * axis::kForward;
  Vector3 right = q * axis::kRight;
  Vector3 up = q * axis::kUp;
  float sinPitch = glm::clamp(-forward.y, -1.0f, 1.0f);
  float pitch = std::asin(sinPitch);
  float yaw;
  float roll;
  // Away from vertical, the cosine of the pitch is positive and scales both atan2 arguments alike,
  // so it cancels. Within about 0.26 degrees of vertical they are too close to zero to trust.
  if (std::abs(sinPitch) < 0.99999f) {
    yaw = std::atan2(forward.x, forward.z);
    roll = std::atan2(right.y, up.y);
  } else {
    // Looking straight up or down: yaw and roll turn about the same axis, so the
    // whole turn is given to yaw, read off the right axis.
    roll = 0;
    yaw = std::atan2(-right.z, right.x);
  }
  return {WrapDegrees(glm::degrees(pitch)), WrapDegrees(glm::degrees(yaw)),
          WrapDegrees(glm::degrees(roll))};
}

Quaternion LookRotation(Vector3 forward, Vector3 up) {
  float length = glm::length(forward);
  if (length <= 1e-6f) return IdentityRotation();
  Vector3 f = forward / length;
  Vector3 r = glm::cross(up, f);
  // A zero up vector lands here too, as its cross product is also zero.
  if (glm::length(r) <= 1e-6f) {
    // Forward parallel to up: turn from +Z by the shortest arc.
    Vector3 turnAxis = glm::cross(axis::kForward, f);
    if (glm::length(turnAxis) <= 1e-6f) {
      // Facing -Z, every axis across Z is equally short, so up is chosen.
      return f.z > 0 ? IdentityRotation() : AngleAxis(180.0f, axis::kUp);
    }
    float degrees = glm::degrees(std::acos(glm::clamp(f.z, -1.0f, 1.0f)));
    return AngleAxis(degrees, turnAxis);
  }
  r = glm::normalize(r);
  Vector3 u = glm::cross(f, r);
  glm::mat3 basis(r, u, f);  // columns: right, up, forward
  return glm::normalize(glm::quat_cast(basis));
}

Quaternion Slerp(Quaternion from, Quaternion to, float t) {
  return glm::slerp(from, to, glm::clamp(t, 0.0f, 1.0f));
}

float Angle(Quaternion a, Quaternion b) {
  // q and -q are the same rotation, hence the absolute value; the dot product is the cosine of
  // half the angle.
  float d = std::abs(glm::dot(glm::normalize(a), glm::normalize(b)));
  return glm::degrees(2.0f * std::acos(glm::min(d, 1.0f)));
}

Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
  float angle = Angle(from, to);
  if (angle <= 0) return to;
  // With 90 degrees to go and 30 allowed, t is 1/3.
  return Slerp(from, to, glm::min(1.0f, maxDegrees / angle));
}

Vector3 Normalized(Vector3 v) {
  float length = glm::length(v);
  return length > 1e-6f ? v / length : Vector3(0);
}

Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistance) {
  Vector3 delta = target - current;
  float distance = glm::length(delta);
  // Returning the target itself avoids overshoot and rounding drift; the zero test guards the
  // division when maxDistance is negative.
  if (distance <= maxDistance || distance == 0) return target;
  return current + delta / distance * maxDistance;
}

float Lerp(float a, float b, float t) { return a + (b - a) * glm::clamp(t, 0.0f, 1.0f); }

float MoveTowards(float current, float target, float maxDelta) {
  if (std::abs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

float SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
  Vector3 a = Normalized(from);
  Vector3 b = Normalized(to);
  float unsignedAngle = glm::degrees(std::acos(glm::clamp(glm::dot(a, b), -1.0f, 1.0f)));
  // From +Z to +X about up, the cross product is +Y, giving +90. Opposite vectors have no cross
  // product and count as positive.
  float sign = glm::dot(axis, glm::cross(a, b)) < 0 ? -1.0f : 1.0f;
  return unsignedAngle * sign;
}

Matrix4 TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
  Matrix4 m = glm::translate(Matrix4(1), position) * glm::mat4_cast(rotation);
  return glm::scale(m, scale);
}

bool Bounds::Contains(Vector3 p) const {
  Vector3 lo = min();
  Vector3 hi = max();
  return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

void Bounds::Encapsulate(Vector3 p) {
  // Both corners are taken before center changes, since min() and max() derive from it. Center 0
  // and extents 1 with p (3,0,0) give center (1,0,0) and extents (2,1,1).
  Vector3 lo = glm::min(min(), p);
  Vector3 hi = glm::max(max(), p);
  center = (lo + hi) * 0.5f;
  extents = (hi - lo) * 0.5f;
}

}  // namespace nf
