// CapsuleCollider: a capsule standing along the object's Y axis — characters and
// enemies.
#pragma once

#include "engine/physics/collider.h"

namespace nf {

class CapsuleCollider final : public Collider {
 public:
  float radius = 0.5f;  // metres, > 0 (scaled by the object's larger of X and Z scale)
  float height = 2.0f;  // total height including both caps, metres, >= 0 (scaled by Y)

 protected:
  void DescribeShape(ColliderDef& def, TriangleBuffer&) const override {
    def.shape = ColliderShape::Capsule;
    def.radius = radius;
    def.height = height;
  }
};

}  // namespace nf
