// ShotRaycaster: the one place where a gun asks the world what its ray strikes. It is
// an engine system the program (or a test) adds to the world; the gun finds it there.
// Without one, every shot strikes nothing. PhysicsShotRaycaster binds it to physics.
#pragma once

#include <cstddef>
#include <span>

#include "engine/core/frame_system.h"
#include "engine/core/math.h"

namespace nf {

class GameObject;

// One object a shot's ray strikes. `object` is valid only during the shot.
struct ShotRayHit {
  Vector3 point{0};            // world point struck, metres
  Vector3 normal{0};           // surface normal there, facing the ray's origin
  float distance = 0;          // metres from the ray's origin
  GameObject* object = nullptr;  // the object of the collider struck
  bool isTrigger = false;      // the collider struck is a trigger volume
};

class ShotRaycaster : public FrameSystem {
 public:
  // Fills `hits` with up to hits.size() hits along the ray, trigger colliders included,
  // one per collider, nearest first; returns how many. `direction` is unit length.
  virtual std::size_t Cast(Vector3 origin, Vector3 direction, float maxDistance, std::span<ShotRayHit> hits) = 0;
};

}  // namespace nf
