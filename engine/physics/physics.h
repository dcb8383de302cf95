// Physics: the scene's ray queries for game code that holds only the World — guns,
// sight lines, the autoplay bot. They ask the world's PhysicsSystem, which code that
// casts many rays a frame can keep and ask directly.
#pragma once

#include <cstddef>
#include <limits>
#include <optional>
#include <span>

#include "engine/core/math.h"
#include "engine/physics/physics_ids.h"
#include "engine/physics/raycast_hit.h"

namespace nf {

class World;

struct Physics {
  // The closest hit, as PhysicsSystem::Raycast; the world must have a PhysicsSystem.
  static std::optional<RaycastHit> Raycast(const World& world, Vector3 origin, Vector3 direction,
                                           float maxDistance = std::numeric_limits<float>::infinity(),
                                           LayerMask layerMask = kAllLayers,
                                           QueryTriggers triggers = QueryTriggers::Ignore);
  // Up to `results.size()` hits nearest first, as PhysicsSystem::RaycastNonAlloc.
  static std::size_t RaycastNonAlloc(const World& world, Vector3 origin, Vector3 direction,
                                     std::span<RaycastHit> results,
                                     float maxDistance = std::numeric_limits<float>::infinity(),
                                     LayerMask layerMask = kAllLayers,
                                     QueryTriggers triggers = QueryTriggers::Ignore);
};

}  // namespace nf
