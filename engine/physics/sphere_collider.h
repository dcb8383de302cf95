// SphereCollider: a ball around the collider's centre — projectiles, pick-ups, small
// trigger zones.
#pragma once

#include "engine/physics/collider.h"

namespace nf {

class SphereCollider final : public Collider {
 public:
  float radius = 0.5f;  // metres, > 0 (scaled by the object's largest scale)

 protected:
  void DescribeShape(ColliderDef& def, TriangleBuffer&) const override {
    def.shape = ColliderShape::Sphere;
    def.radius = radius;
  }
};

}  // namespace nf
