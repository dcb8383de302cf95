// MeshCollider: static level geometry as triangles — floors, ramps, the walls of a
// room. Scene data gives the triangles in the object's local space, or blocks as a box
// list, or both; code that owns a mesh (a renderer's) hands its triangles over with
// SetTriangles. Only a kinematic Rigidbody can ride on one.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/field_codec.h"
#include "engine/physics/collider.h"

namespace nf {

// One block of a mesh collider, in the object's local space.
struct ColliderBox {
  Vector3 center{0};                         // metres
  Vector3 size{1};                           // full size per axis, metres, each > 0
  Quaternion rotation = IdentityRotation();  // scene data: Euler degrees [x, y, z]

  static void Fields(StructFields<ColliderBox>& fields) {
    fields.Field("center", &ColliderBox::center).Field("size", &ColliderBox::size).Field("rotation", &ColliderBox::rotation);
  }
};

class MeshCollider final : public Collider {
 public:
  std::vector<Vector3> vertices;       // the object's local space, metres
  std::vector<std::uint32_t> indices;  // three per triangle, ordered so that (b − a) × (c − a) points out of the solid
  std::vector<ColliderBox> boxes;      // blocks added to the triangles, twelve triangles each

  // Replaces the triangles (the boxes stay) and remakes the collider if it is made.
  void SetTriangles(std::vector<Vector3> newVertices, std::vector<std::uint32_t> newIndices);

 protected:
  // The triangles, then each box's.
  void DescribeShape(ColliderDef& def, TriangleBuffer& triangles) const override;
};

}  // namespace nf
