/*
 * Asks each collider already on the object to work out afresh whether it moves.
 */
#include "engine/physics/transform_mover.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"

namespace nf {

void TransformMover::MarkCollidersMoving(GameObject& object) {
  for (Collider* collider : object.GetComponents<Collider>()) collider->RefreshMoving();
}

}  // namespace nf
