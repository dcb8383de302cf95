// Projectile: what the player sees of a shot — it flies from the muzzle along the
// shot's ray in scaled time and, once it has flown as far as the ray struck, delivers
// the hit: an enemy's own damage intake first, then "OnHit" to the struck object. Then
// it removes itself. The gun fills in its fields right after creating it.
#pragma once

#include "engine/core/component.h"
#include "framework/hit.h"

namespace nf {

class Projectile final : public Behaviour {
 public:
  float Speed = 10;          // flight speed, world units per second
  float Distance = 1;        // length of the flight, world units
  Vector3 Direction{0};      // unit direction of the flight
  Ref<GameObject> Target;    // object whose collider the ray struck; none if nothing
  nf::Hit Hit;               // the hit to deliver

  void OnEnable() override { _path = 0; }
  void Update() override;

 private:
  float _path = 0;  // distance flown so far
};

}  // namespace nf
