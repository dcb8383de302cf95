// Exact ray tests against the primitive collider shapes, each in the shape's own
// frame. PhysicsWorld's ray queries use them for boxes, spheres and capsules instead
// of Bullet's iterative convex casts; a ray that starts inside a shape misses it, so a
// gun ray from inside its owner's capsule is not stopped by it.
#pragma once

#include <optional>

#include "engine/core/math.h"

namespace nf {

struct LocalRayHit {
  float distance = 0;  // along the unit direction, metres
  Vector3 normal{0};   // unit, in the shape's frame
};

// `direction` is unit length; hits farther than `maxDistance` are not reported.
std::optional<LocalRayHit> RayBox(Vector3 origin, Vector3 direction, float maxDistance,
                                  Vector3 halfExtents);
std::optional<LocalRayHit> RaySphere(Vector3 origin, Vector3 direction, float maxDistance,
                                     float radius);
// A capsule along Y: the segment from (0, -halfSegment, 0) to (0, halfSegment, 0) swept
// by `radius`.
std::optional<LocalRayHit> RayCapsule(Vector3 origin, Vector3 direction, float maxDistance,
                                      float radius, float halfSegment);

}  // namespace nf
