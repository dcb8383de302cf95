// NavGeometry: a level's static geometry as one triangle soup in world positions, the
// input of NavMesh::Build. Scene loading and the bake tool fill it from the level's
// static colliders; AppendBox adds a box's twelve triangles.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace nf {

struct NavGeometry {
  std::vector<Vector3> vertices;       // world positions, metres
  // Three per triangle, ordered so that (b − a) × (c − a) points out of the solid: a
  // floor's triangles face up. Only triangles facing up within the slope limit are walked on.
  std::vector<std::uint32_t> indices;
};

// A 64-bit fingerprint of the geometry, its positions rounded to millimetres: a baked
// mesh records the geometry it was made from, so that a level edited since reads as stale.
std::uint64_t Fingerprint(const NavGeometry& geometry);

// Appends an oriented box: `center` and `size` in metres, turned by `rotation`.
void AppendBox(NavGeometry& geometry, Vector3 center, Vector3 size, Quaternion rotation = IdentityRotation());

}  // namespace nf
