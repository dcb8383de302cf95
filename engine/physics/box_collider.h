// BoxCollider: a box centred on the collider's centre, along the object's axes — walls,
// crates, trigger zones.
#pragma once

#include "engine/physics/collider.h"

namespace nf {

class BoxCollider final : public Collider {
 public:
  Vector3 size{1};  // full size per local axis, metres, each > 0 (scaled with the object)

 protected:
  void DescribeShape(ColliderDef& def, TriangleBuffer&) const override {
    def.shape = ColliderShape::Box;
    def.size = size;
  }
};

}  // namespace nf
