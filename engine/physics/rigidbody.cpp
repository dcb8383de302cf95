/*
 * Hands the component to the PhysicsSystem while it is enabled and routes velocity and force
 * calls: to the physics world once a body exists, to runtime_.pendingVelocity before that.
 */
#include "engine/physics/rigidbody.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/physics_system.h"

namespace nf {

void Rigidbody::OnEnable() {
  PhysicsSystem* system = world().GetSystem<PhysicsSystem>();
  if (!system) {
    log().Error("Rigidbody on " + gameObject().path() + ": the world has no PhysicsSystem, so nothing moves it");
    return;
  }
  system->Register(*this);
}

void Rigidbody::OnDisable() {
  // Still null if OnEnable found no PhysicsSystem.
  if (runtime_.system) runtime_.system->Unregister(*this);
}

Vector3 Rigidbody::velocity() const {
  if (!hasBody()) return runtime_.pendingVelocity;
  return runtime_.system->world().Velocity(runtime_.id);
}

void Rigidbody::SetVelocity(Vector3 velocity) {
  if (!hasBody()) {
    runtime_.pendingVelocity = velocity;
    return;
  }
  runtime_.system->world().SetVelocity(runtime_.id, velocity);
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
  if (isKinematic) return;
  if (!hasBody()) {
    // Impulse over mass is a velocity change: 10 N·s on 2 kg adds 5 m/s. A Force is dropped,
    // having no step to act over; the mass test prevents division by zero.
    if (mode == ForceMode::Impulse && mass > 0) runtime_.pendingVelocity += force / mass;
    return;
  }
  runtime_.system->world().AddForce(runtime_.id, force, mode);
}

RigidBodyDef Rigidbody::Definition() const {
  RigidBodyDef def;
  def.mass = mass;
  def.kinematic = isKinematic;
  def.useGravity = useGravity;
  def.linearDamping = drag;
  def.angularDamping = angularDrag;
  def.freezeRotation = freezeRotation;
  return def;
}

}  // namespace nf
