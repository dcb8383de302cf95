// Trigger and collision events of one fixed step, queued by PhysicsWorld after the
// step and taken by the frame loop, which delivers them to both colliders' owners.
// Nothing is called back from inside Bullet.
#pragma once

#include <cstdint>

#include "engine/core/math.h"
#include "engine/physics/physics_ids.h"

namespace nf {

enum class ContactKind : std::uint8_t {
  Trigger,    // at least one of the two colliders is a trigger
  Collision,  // two solid colliders touch
};

enum class ContactPhase : std::uint8_t {
  Enter,  // the pair touches now and did not at the previous step
  Stay,   // the pair touched at the previous step and still does
  Exit,   // the pair stopped touching, or one side was removed or disabled
};

// One pair, once per step. `a` has the lower slot index. A side's id may be stale by
// the time an Exit is read (it was removed); its user value still names the owner.
struct ContactEvent {
  ContactKind kind = ContactKind::Trigger;   // trigger overlap or solid contact
  ContactPhase phase = ContactPhase::Enter;  // enter, stay or exit
  ColliderId a;                              // one side, the lower slot
  ColliderId b;                              // the other side
  std::uint64_t userA = 0;  // a's user value
  std::uint64_t userB = 0;  // b's user value
  Vector3 point{0};   // Collision Enter/Stay: a world contact point, metres; zero otherwise
  Vector3 normal{0};  // Collision Enter/Stay: unit contact normal pointing from b toward a
};

}  // namespace nf
