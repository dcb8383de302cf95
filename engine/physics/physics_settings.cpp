/*
 * Checks the component's layer numbers as it wakes and turns them into one mask for the physics
 * world.
 */
#include "engine/physics/physics_settings.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/physics_system.h"

namespace nf {

void PhysicsSettings::Awake() {
  std::string where = "PhysicsSettings on " + gameObject().path();
  PhysicsSystem* system = world().GetSystem<PhysicsSystem>();
  if (!system) {
    log().Error(where + ": the world has no PhysicsSystem, so its layer matrix is left as it is");
    return;
  }
  if (layer < 0 || layer >= kLayerCount) {
    log().Error(where + ": field \"layer\" is " + std::to_string(layer) + ", expected a layer 0-31");
    return;
  }
  // Gathered in full before the matrix is touched, so one bad entry applies none of the list.
  LayerMask mask = 0;
  for (int other : collidesWith) {
    if (other < 0 || other >= kLayerCount) {
      log().Error(where + ": field \"collidesWith\" holds " + std::to_string(other) + ", expected layers 0-31");
      return;
    }
    mask |= LayerBit(other);
  }
  // Also updates this layer's bit in the other layers' rows, so the last call decides a shared
  // pair.
  system->world().SetLayerCollisionMask(layer, mask);
}

}  // namespace nf
