/*
 * Forwards ray queries to the PhysicsSystem found in the given world, looking it up again on each
 * call and keeping no state.
 */
#include "engine/physics/physics.h"

#include <cassert>

#include "engine/core/world.h"
#include "engine/physics/physics_system.h"

namespace nf {
namespace {

// A missing system stops the program where asserts are compiled in. Elsewhere null comes back, and
// both queries turn it into an answer of no hits.
const PhysicsSystem* SystemOf(const World& world) {
  const PhysicsSystem* system = world.GetSystem<PhysicsSystem>();
  assert(system && "the program adds a PhysicsSystem before the first scene");
  return system;
}

}  // namespace

std::optional<RaycastHit> Physics::Raycast(const World& world, Vector3 origin, Vector3 direction, float maxDistance,
                                           LayerMask layerMask, QueryTriggers triggers) {
  const PhysicsSystem* system = SystemOf(world);
  if (!system) return std::nullopt;
  return system->Raycast(origin, direction, maxDistance, layerMask, triggers);
}

std::size_t Physics::RaycastNonAlloc(const World& world, Vector3 origin, Vector3 direction,
                                     std::span<RaycastHit> results, float maxDistance, LayerMask layerMask,
                                     QueryTriggers triggers) {
  const PhysicsSystem* system = SystemOf(world);
  // `results` is left unwritten here, so callers must read only as many entries as the returned
  // count.
  if (!system) return 0;
  return system->RaycastNonAlloc(origin, direction, results, maxDistance, layerMask, triggers);
}

}  // namespace nf
