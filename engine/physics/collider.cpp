/*
 * Ties the component's enabled state to its collider in the PhysicsSystem and fills in the
 * ColliderDef made from its fields. runtime_.system is set only while the collider is made, so
 * disabling, remaking and refreshing do nothing without it. Describe doesn't need it.
 */
#include "engine/physics/collider.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/transform_mover.h"

namespace nf {

void Collider::OnEnable() {
  PhysicsSystem* system = world().GetSystem<PhysicsSystem>();
  if (!system) {
    log().Error("Collider on " + gameObject().path() + ": the world has no PhysicsSystem, so it collides with nothing");
    return;
  }
  system->Create(*this);
}

void Collider::OnDisable() {
  if (runtime_.system) runtime_.system->Remove(*this);
}

// The system is kept in a local reference because runtime_.system can't be relied on between
// Remove and Create.
void Collider::Remake() {
  if (!runtime_.system) return;
  PhysicsSystem& system = *runtime_.system;
  system.Remove(*this);
  system.Create(*this);
}

bool Collider::IsMoving() const {
  if (moving) return true;
  // Components are matched by type alone, so a disabled Rigidbody counts too.
  for (const auto& component : gameObject().components()) {
    if (dynamic_cast<const Rigidbody*>(component.get()) || dynamic_cast<const TransformMover*>(component.get())) {
      return true;
    }
  }
  return false;
}

Rigidbody* Collider::attachedRigidbody() const {
  // Without this check, a collider that doesn't carry the body would still return its object's
  // Rigidbody.
  if (!runtime_.carriesBody) return nullptr;
  return GetComponent<Rigidbody>();
}

void Collider::Describe(ColliderDef& def, TriangleBuffer& triangles) const {
  DescribeShape(def, triangles);
  def.center = center;
  def.layer = gameObject().layer;
  def.isTrigger = isTrigger;
  def.moving = IsMoving();
  def.raisesCollisions = gameObject().hasCollisionListener();
}

void Collider::RefreshMoving() {
  if (runtime_.system) runtime_.system->RefreshMoving(*this);
}

}  // namespace nf
