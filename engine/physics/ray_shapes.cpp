#include "engine/physics/ray_shapes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace nf {
namespace {

// Entry distance of a ray starting outside a sphere at `center`, if it enters it.
std::optional<float> EnterSphere(Vector3 origin, Vector3 direction, Vector3 center, float radius) {
  Vector3 offset = origin - center;
  float b = glm::dot(offset, direction);
  float c = glm::dot(offset, offset) - radius * radius;
  float discriminant = b * b - c;
  if (discriminant < 0) return std::nullopt;
  float t = -b - std::sqrt(discriminant);
  if (t < 0) return std::nullopt;
  return t;
}

}  // namespace

std::optional<LocalRayHit> RayBox(Vector3 origin, Vector3 direction, float maxDistance,
                                  Vector3 halfExtents) {
  float enter = -std::numeric_limits<float>::infinity();
  float exit = std::numeric_limits<float>::infinity();
  int enterAxis = -1;
  float enterSign = 0;
  for (int axis = 0; axis < 3; ++axis) {
    float o = origin[axis];
    float h = halfExtents[axis];
    float d = direction[axis];
    if (std::abs(d) < 1e-12f) {
      if (o < -h || o > h) return std::nullopt;
      continue;
    }
    float inverse = 1.0f / d;
    float t0 = (-h - o) * inverse;
    float t1 = (h - o) * inverse;
    float sign = -1.0f;  // entering through the face on the negative side
    if (t0 > t1) {
      std::swap(t0, t1);
      sign = 1.0f;
    }
    if (t0 > enter) {
      enter = t0;
      enterAxis = axis;
      enterSign = sign;
    }
    exit = std::min(exit, t1);
    if (enter > exit) return std::nullopt;
  }
  // A negative entry means the origin is inside (or the box is behind the ray).
  if (enterAxis < 0 || enter < 0 || enter > maxDistance) return std::nullopt;
  LocalRayHit hit;
  hit.distance = enter;
  hit.normal[enterAxis] = enterSign;
  return hit;
}

std::optional<LocalRayHit> RaySphere(Vector3 origin, Vector3 direction, float maxDistance,
                                     float radius) {
  if (glm::dot(origin, origin) <= radius * radius) return std::nullopt;
  std::optional<float> t = EnterSphere(origin, direction, Vector3(0), radius);
  if (!t || *t > maxDistance) return std::nullopt;
  return LocalRayHit{*t, (origin + direction * *t) / radius};
}

std::optional<LocalRayHit> RayCapsule(Vector3 origin, Vector3 direction, float maxDistance,
                                      float radius, float halfSegment) {
  Vector3 nearestOnSegment(0, std::clamp(origin.y, -halfSegment, halfSegment), 0);
  Vector3 fromSegment = origin - nearestOnSegment;
  if (glm::dot(fromSegment, fromSegment) <= radius * radius) return std::nullopt;

  // The origin is outside the union of the side and both caps, so the first entry
  // into the capsule is the nearest entry into any of the three.
  float best = std::numeric_limits<float>::infinity();
  Vector3 bestNormal(0);
  float a = direction.x * direction.x + direction.z * direction.z;
  if (a > 1e-12f) {
    float b = origin.x * direction.x + origin.z * direction.z;
    float c = origin.x * origin.x + origin.z * origin.z - radius * radius;
    float discriminant = b * b - a * c;
    if (discriminant >= 0) {
      float t = (-b - std::sqrt(discriminant)) / a;
      Vector3 point = origin + direction * t;
      if (t >= 0 && std::abs(point.y) <= halfSegment) {
        best = t;
        bestNormal = Vector3(point.x, 0, point.z) / radius;
      }
    }
  }
  for (float capY : {-halfSegment, halfSegment}) {
    Vector3 center(0, capY, 0);
    std::optional<float> t = EnterSphere(origin, direction, center, radius);
    if (t && *t < best) {
      best = *t;
      bestNormal = (origin + direction * *t - center) / radius;
    }
  }
  if (best > maxDistance) return std::nullopt;
  return LocalRayHit{best, bestNormal};
}

}  // namespace nf
