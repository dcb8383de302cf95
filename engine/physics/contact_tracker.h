// The collider pairs that touched at the previous fixed step, and the enter, stay and
// exit events that follow from this step's pairs. PhysicsWorld feeds it the touching
// pairs after each step, and tells it when a collider leaves the simulation.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/physics/contact_event.h"
#include "engine/physics/physics_ids.h"

namespace nf {

struct TouchingPair {
  ColliderId a;  // the side with the lower slot index
  ColliderId b;  // the other side
  std::uint64_t userA = 0;  // a's user value
  std::uint64_t userB = 0;  // b's user value
  ContactKind kind = ContactKind::Collision;  // Trigger when either side is one
  Vector3 point{0};   // Collision: a world contact point
  Vector3 normal{0};  // Collision: unit normal from b toward a
};

class ContactTracker {
 public:
  // `touching` holds this step's pairs in any order, a pair possibly more than once
  // (one per contact manifold); it is sorted and deduplicated in place. Appends one
  // event per pair: Enter for new pairs, Stay for kept ones, Exit for those gone.
  void Update(std::vector<TouchingPair>& touching, std::vector<ContactEvent>& events);

  // `collider` was removed or disabled: every pair it was in exits now.
  void Drop(ColliderId collider, std::vector<ContactEvent>& events);

 private:
  std::vector<TouchingPair> previous_;  // sorted by (a.index, b.index), one entry per pair
};

}  // namespace nf
