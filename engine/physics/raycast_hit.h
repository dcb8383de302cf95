// One ray hit as PhysicsWorld::Raycast and RaycastAll report it, and the choice of
// whether trigger colliders stop rays. Guns, sight lines and the bot use these.
#pragma once

#include <cstdint>

#include "engine/core/math.h"
#include "engine/physics/physics_ids.h"

namespace nf {

enum class QueryTriggers : std::uint8_t {
  Ignore,   // rays pass through trigger colliders
  Collide,  // trigger colliders are hit like solid ones
};

struct RaycastHit {
  Vector3 point{0};             // world position of the hit, metres
  Vector3 normal{0};            // unit surface normal at the hit, facing the ray's origin side
  float distance = 0;           // metres from the ray's origin along its direction
  ColliderId collider;          // the collider hit
  std::uint64_t userValue = 0;  // that collider's user value
};

}  // namespace nf
