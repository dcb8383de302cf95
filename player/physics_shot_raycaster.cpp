/*
 * Casts a shot's ray through the physics system into a reused buffer and translates each result
 * into the guns' own hit record, keeping the order of the results.
 */
#include "player/physics_shot_raycaster.h"

#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"

namespace nf {

std::size_t PhysicsShotRaycaster::Cast(Vector3 origin, Vector3 direction, float maxDistance,
                                       std::span<ShotRayHit> hits) {
  // The buffer takes the size of the caller's span, which limits how many hits the cast can
  // return.
  scratch_.resize(hits.size());
  std::size_t count = physics_.RaycastNonAlloc(origin, direction, scratch_, maxDistance, layers_, QueryTriggers::Collide);
  for (std::size_t i = 0; i < count; ++i) {
    const RaycastHit& hit = scratch_[i];
    hits[i] = {hit.point, hit.normal, hit.distance, &hit.collider->gameObject(), hit.collider->isTrigger};
  }
  return count;
}

}  // namespace nf
