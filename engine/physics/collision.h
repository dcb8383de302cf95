// Collision: what OnCollisionEnter tells each of the two objects whose solid colliders
// touched in a fixed step. PhysicsSystem fills one per side after the step.
#pragma once

#include "engine/core/math.h"

namespace nf {

class Collider;

struct Collision {
  // The other object's collider; live during the callback (keep a Ref<Collider> to hold
  // on to it longer).
  Collider* collider = nullptr;
  Vector3 point{0};   // a world contact point, metres
  Vector3 normal{0};  // unit contact normal, pointing from the other collider toward this one
  // The other side's velocity minus this side's, m/s, as they were before the step
  // (a rigid body's, or a moving collider's over the previous step; zero for a static).
  Vector3 relativeVelocity{0};
};

}  // namespace nf
