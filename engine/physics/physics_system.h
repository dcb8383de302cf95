// PhysicsSystem: the physics module's part in the frame. It owns the scene's
// PhysicsWorld and knows which Collider and Rigidbody components stand for what in it.
// In each fixed step (after every FixedUpdate) it moves the colliders to their
// transforms, steps the world, moves the dynamic bodies' transforms, then delivers the
// step's trigger and collision events to the components of both objects (two colliders
// of one object raise nothing with each other). Ray queries
// name the components hit. The program adds it once, before the first scene; colliders
// go with their components, so one world serves every scene.
#pragma once

#include <cstddef>
#include <limits>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/frame_system.h"
#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact_event.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/raycast_hit.h"
#include "engine/physics/rigidbody.h"

namespace nf {

class World;

class PhysicsSystem final : public FrameSystem {
 public:
  explicit PhysicsSystem(const PhysicsWorldSettings& settings = {});
  PhysicsSystem(const PhysicsSystem&) = delete;
  PhysicsSystem& operator=(const PhysicsSystem&) = delete;

  // Phase 3, once per fixed step.
  void FixedStep(World& world) override;
  // The old scene's colliders leave without telling anyone: their exits would reach
  // objects that are going too, and could make objects in a scene being unloaded.
  void BeforeSceneChange(World& world) override;
  // Phase 2: a scene change of phase 1 is over; statics it made are rebalanced now.
  void ProcessInput(World& world) override;

  // The closest hit along the ray (`direction` need not be unit length) on a collider
  // whose layer is in `layerMask`; rays start outside the colliders they hit.
  std::optional<RaycastHit> Raycast(Vector3 origin, Vector3 direction,
                                    float maxDistance = std::numeric_limits<float>::infinity(),
                                    LayerMask layerMask = kAllLayers,
                                    QueryTriggers triggers = QueryTriggers::Ignore) const;
  // Up to `results.size()` hits, one per collider, nearest first; returns how many.
  std::size_t RaycastNonAlloc(Vector3 origin, Vector3 direction, std::span<RaycastHit> results,
                              float maxDistance = std::numeric_limits<float>::infinity(),
                              LayerMask layerMask = kAllLayers,
                              QueryTriggers triggers = QueryTriggers::Ignore) const;

  PhysicsWorld& world() { return world_; }
  const PhysicsWorld& world() const { return world_; }

 private:
  friend class Collider;
  friend class Rigidbody;

  // Collider components come and go through these (OnEnable, OnDisable).
  void Create(Collider& collider);
  void Remove(Collider& collider);
  void RefreshMoving(Collider& collider);
  // Rigidbody components likewise; a registered one gets its body as soon as a
  // collider on its object is made.
  void Register(Rigidbody& body);
  void Unregister(Rigidbody& body);
  void Connect(Rigidbody& body);
  void Disconnect(Rigidbody& body);

  // The component a live id stands for, or null.
  Collider* Resolve(ColliderId id) const;
  PhysicsPose PoseOf(const Collider& collider) const;
  void FollowTransforms(float dt);
  void WriteBodyPoses();
  void Deliver(const ContactEvent& event);
  void DeliverTrigger(ContactPhase phase, Collider& receiver, Collider& other);
  void DeliverCollision(Collider& receiver, Collider& other, const ContactEvent& event, bool receiverIsA);

  PhysicsWorld world_;
  std::vector<Ref<Collider>> colliders_;  // by the physics world's collider slot
  std::vector<Ref<Rigidbody>> bodies_;    // registered bodies, in the order they came
  std::vector<ContactEvent> events_;      // scratch of each step's events
  TriangleBuffer triangles_;              // scratch for mesh colliders being made
  bool sceneChanging_ = false;            // exits go unheard until the old scene is gone
};

}  // namespace nf
