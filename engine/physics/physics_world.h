// PhysicsWorld: one loaded scene's Bullet world — its colliders and rigid bodies, ray
// queries, and the trigger and collision events of each fixed step. The Collider and
// Rigidbody components own ids into it; the frame loop sets poses, steps it once per
// fixed step and takes its events.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/status.h"
#include "engine/physics/collider_def.h"
#include "engine/physics/contact_event.h"
#include "engine/physics/physics_ids.h"
#include "engine/physics/raycast_hit.h"
#include "engine/physics/rigid_body_def.h"

namespace nf {

struct PhysicsWorldSettings {
  Vector3 gravity{0, -9.81f, 0};  // m/s²
};

// Passing a stale id (see physics_ids.h) is a programming mistake: it is asserted, and
// in release builds the call does nothing and getters return zero values. Main thread
// only: queries share scratch memory.
class PhysicsWorld {
 public:
  explicit PhysicsWorld(const PhysicsWorldSettings& settings = {});
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;  // Bullet objects point into this world
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // Colliders. A definition with a bad dimension, layer or mesh is refused with a
  // message naming the field.
  Result<ColliderId> CreateCollider(const ColliderDef& def);
  void RemoveCollider(ColliderId id);  // removes its body too; its pairs exit
  bool IsValid(ColliderId id) const;
  // The pose of the transform the collider follows, set by its owner every fixed step
  // (or whenever code moves it). Teleports a dynamic body; a kinematic body moves there
  // over the next step and pushes what is in the way.
  void SetPose(ColliderId id, const PhysicsPose& pose);
  // A disabled collider leaves the simulation and the queries; its pairs exit.
  void SetEnabled(ColliderId id, bool enabled);
  bool IsEnabled(ColliderId id) const;
  void SetLayer(ColliderId id, int layer);  // 0–31; its pairs follow the layer matrix from the next step
  // Whether it counts as moving (see ColliderDef::moving); its pairs carry on.
  void SetMoving(ColliderId id, bool moving);
  // See ColliderDef::raisesCollisions; its pairs follow from the next step.
  void SetRaisesCollisions(ColliderId id, bool raises);
  std::uint64_t UserValue(ColliderId id) const;

  // The layer matrix: which layers' colliders pair with which (both ways; every pair
  // by default). Colliders on layers that do not pair never touch — no events, no push —
  // and cost nothing past the broadphase. A change takes effect at the next step: the
  // pairs it forbids exit then. Queries ignore the matrix (their mask decides).
  void SetLayerCollision(int layerA, int layerB, bool collide);  // layers 0–31
  // Sets the row of `layer` (and its column): the layers it pairs with.
  void SetLayerCollisionMask(int layer, LayerMask collidesWith);
  bool LayersCollide(int layerA, int layerB) const;
  LayerMask LayerCollisionMask(int layer) const;

  // Rigid bodies, one per collider, added to an existing collider at any time. A
  // dynamic body on a mesh collider is refused (Bullet has no dynamic triangle meshes).
  Result<BodyId> AddBody(ColliderId collider, const RigidBodyDef& def);
  void RemoveBody(BodyId id);  // the collider stays, static again
  bool IsValid(BodyId id) const;
  BodyId BodyOf(ColliderId id) const;  // null when it has none
  void AddForce(BodyId id, Vector3 force, ForceMode mode = ForceMode::Force);
  Vector3 Velocity(BodyId id) const;  // m/s; a kinematic body's follows its SetPose moves
  void SetVelocity(BodyId id, Vector3 velocity);
  void SetKinematic(BodyId id, bool kinematic);
  // The pose of the body's transform after the last step (the collider's centre
  // offset taken back out); the scale is the last one set.
  PhysicsPose BodyPose(BodyId id) const;

  // The closest hit along the ray, ignoring colliders whose layer is not in `mask` and
  // colliders that contain the origin. `direction` need not be unit length; a zero
  // direction hits nothing.
  std::optional<RaycastHit> Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                    LayerMask mask = kAllLayers,
                                    QueryTriggers triggers = QueryTriggers::Ignore) const;
  // Up to `hits.size()` hits, one per collider, nearest first; returns how many.
  std::size_t RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask,
                         QueryTriggers triggers, std::span<RaycastHit> hits) const;

  // One fixed step of `dt` seconds (> 0). Afterwards the events of the step are queued:
  // one per touching pair in which at least one side moves (a rigid body, kinematic
  // included, or a collider flagged `moving`); two static colliders raise nothing. A
  // pair with a trigger of convex shapes is decided by whether they overlap alone:
  // Bullet keeps no contact points for it.
  // Contacts are found at the start of the step: at the poses set before it, and for
  // dynamic bodies where the previous step left them.
  void Step(float dt);
  // Rebalances the broadphase trees now if static colliders came, went or moved since
  // the last rebalance; steps and queries otherwise do it when they next need them.
  void RebalanceTrees();
  // Moves the queued events into `out` (replacing its contents): those of the steps
  // since the last call, and the exits of colliders removed or disabled meanwhile.
  void TakeEvents(std::vector<ContactEvent>& out);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace nf
