/*
 * Carries an agent's requests to the crowd of its NavigationSystem. The crowd is asked only while
 * isOnNavMesh holds; until then a destination waits in runtime_, and the getters fall back to that
 * target, the object's own position or zero. Warp is the call that can also get an unplaced agent
 * into the crowd.
 */
#include "engine/navigation/nav_mesh_agent.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/navigation/navigation_system.h"

namespace nf {

void NavMeshAgent::OnEnable() {
  NavigationSystem* system = world().GetSystem<NavigationSystem>();
  if (!system) {
    log().Error("NavMeshAgent on " + gameObject().path() + ": the world has no NavigationSystem, so it stays put");
    return;
  }
  MarkCollidersMoving(gameObject());
  system->Add(*this);
}

void NavMeshAgent::OnDisable() {
  if (runtime_.system) runtime_.system->Remove(*this);
}

NavAgentDef NavMeshAgent::Definition() const {
  NavAgentDef def;
  // The crowd tracks the feet: an origin at y = 1 with a baseOffset of 1 gives y = 0.
  def.position = transform().position() - axis::kUp * baseOffset;
  def.radius = radius;
  def.height = height;
  def.speed = speed;
  def.acceleration = acceleration;
  def.stoppingDistance = stoppingDistance;
  def.avoidance = std::min(avoidance, NavAvoidance::High);
  return def;
}

bool NavMeshAgent::SetDestination(Vector3 target) {
  if (!isOnNavMesh()) {
    runtime_.pendingDestination = target;
    return false;
  }
  // An older waiting target must not replace this one later.
  runtime_.pendingDestination.reset();
  return runtime_.system->crowd_->SetDestination(runtime_.id, target).ok();
}

void NavMeshAgent::ResetPath() {
  runtime_.pendingDestination.reset();
  if (isOnNavMesh()) runtime_.system->crowd_->ResetPath(runtime_.id);
}

bool NavMeshAgent::Warp(Vector3 position) {
  if (!runtime_.system) return false;
  transform().SetPosition(position);
  // Recorded so that this move is not taken for one made by other code, which would warp the agent
  // again.
  runtime_.writtenPosition = transform().position();
  if (!isOnNavMesh()) {
    runtime_.system->Place(*this);
    return isOnNavMesh();
  }
  return runtime_.system->crowd_->Warp(runtime_.id, position - axis::kUp * baseOffset).ok();
}

Vector3 NavMeshAgent::destination() const {
  if (isOnNavMesh()) return runtime_.system->crowd_->Destination(runtime_.id);
  // Before placement this is the raw target, not yet snapped to the mesh.
  return runtime_.pendingDestination.value_or(transform().position());
}

Vector3 NavMeshAgent::steeringTarget() const {
  if (isOnNavMesh()) return runtime_.system->crowd_->SteeringTarget(runtime_.id);
  return transform().position();
}

Vector3 NavMeshAgent::velocity() const {
  return isOnNavMesh() ? runtime_.system->crowd_->Velocity(runtime_.id) : Vector3(0);
}

float NavMeshAgent::remainingDistance() const {
  return isOnNavMesh() ? runtime_.system->crowd_->RemainingDistance(runtime_.id) : 0.0f;
}

bool NavMeshAgent::hasPath() const { return isOnNavMesh() && runtime_.system->crowd_->HasPath(runtime_.id); }

}  // namespace nf
