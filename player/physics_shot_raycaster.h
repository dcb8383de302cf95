// PhysicsShotRaycaster: binds the guns' ray cast to the physics module — the scene's
// colliders, trigger volumes included, nearest first. The program adds it to the world
// after the PhysicsSystem it reads.
#pragma once

#include <vector>

#include "engine/physics/physics_ids.h"
#include "engine/physics/raycast_hit.h"
#include "player/shot_raycast.h"

namespace nf {

class PhysicsSystem;

class PhysicsShotRaycaster final : public ShotRaycaster {
 public:
  // `physics` must outlive this system (both belong to the same world).
  explicit PhysicsShotRaycaster(const PhysicsSystem& physics, LayerMask layers = kAllLayers)
      : physics_(physics), layers_(layers) {}

  std::size_t Cast(Vector3 origin, Vector3 direction, float maxDistance, std::span<ShotRayHit> hits) override;

 private:
  const PhysicsSystem& physics_;
  LayerMask layers_;
  std::vector<RaycastHit> scratch_;
};

}  // namespace nf
