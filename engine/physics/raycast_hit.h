// One ray hit, and the choice of whether trigger colliders stop rays. PhysicsWorld's
// queries name the collider by id; PhysicsSystem's (which guns, sight lines and the bot
// call) also name the Collider component.
#pragma once

#include <cstdint>

#include "engine/core/math.h"
#include "engine/physics/physics_ids.h"

namespace nf {

class Collider;

enum class QueryTriggers : std::uint8_t {
  Ignore,   // rays pass through trigger colliders
  Collide,  // trigger colliders are hit like solid ones
};

struct RaycastHit {
  Vector3 point{0};             // world position of the hit, metres
  Vector3 normal{0};            // unit surface normal at the hit, facing the ray's origin side
  float distance = 0;           // metres from the ray's origin along its direction
  ColliderId colliderId;        // the collider hit
  std::uint64_t userValue = 0;  // that collider's user value
  // The component of the collider hit, live when the query returns; null from
  // PhysicsWorld's own queries, which know no components.
  Collider* collider = nullptr;
};

}  // namespace nf
