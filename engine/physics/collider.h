// Collider: the part of a game object that the physics world sees — a shape at the
// object's pose, on the object's layer, solid or a trigger. The shapes (BoxCollider,
// SphereCollider, CapsuleCollider, MeshCollider) derive from it. Enabling one makes it
// in the scene's PhysicsSystem; disabling or removing it takes it out, and the triggers
// it was inside hear it leave. It follows its transform every fixed step.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/collider_def.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_ids.h"

namespace nf {

class PhysicsSystem;
class Rigidbody;

// Where a mesh collider's triangles are put while its definition is in use.
struct TriangleBuffer {
  std::vector<Vector3> vertices;       // the object's local space, metres
  std::vector<std::uint32_t> indices;  // three per triangle, facing out of the solid
};

class Collider : public Behaviour {
 public:
  Collider() = default;
  // A copy (Instantiate) has the original's fields and none of its state in the
  // physics world: it is made there on its own when it is enabled.
  Collider(const Collider&) = default;

  // Reports overlaps through OnTriggerEnter/Stay/Exit and pushes nothing. Read when
  // the collider is enabled.
  bool isTrigger = false;
  // Shape centre in the object's local space, metres (scaled with the object). Read
  // when the collider is enabled.
  Vector3 center{0};
  // Moved by code or animation, so its pairs with static colliders raise events.
  // Colliders on an object with a Rigidbody or a TransformMover (an agent, a
  // character) count as moving without it.
  bool moving = false;

  void OnEnable() override;
  void OnDisable() override;

  // Made in the physics world now: enabled, on an active object, with a PhysicsSystem.
  bool isCreated() const { return !runtime_.id.IsNull(); }
  // Whether it counts as moving (see `moving`).
  bool IsMoving() const;
  // The body on its object that this collider carries, or null.
  Rigidbody* attachedRigidbody() const;

  // The collider as the physics world makes it, in the object's local space (the
  // definition's pose and user value are left as they are). A mesh's triangles go into
  // `triangles`, which `def` then points into. NavMeshSurface bakes static colliders
  // from this.
  void Describe(ColliderDef& def, TriangleBuffer& triangles) const;

 protected:
  // The shape and its dimensions.
  virtual void DescribeShape(ColliderDef& def, TriangleBuffer& triangles) const = 0;
  // Remakes the collider from its fields, if it is made now.
  void Remake();

 private:
  friend class PhysicsSystem;
  friend class TransformMover;
  // The moving flag follows IsMoving() again (an agent or a character arrived).
  void RefreshMoving();

  // What the physics world holds for this collider; never copied.
  struct Runtime {
    Runtime() = default;
    Runtime(const Runtime&) {}
    Runtime& operator=(const Runtime&) = delete;
    PhysicsSystem* system = nullptr;  // the system it was made in, while made
    ColliderId id;                    // null while not made
    PhysicsPose pose;                 // the pose last given to the physics world
    std::uint32_t poseStamp = 0;      // the transform's world stamp when `pose` was read
    Vector3 velocity{0};              // m/s before the last step, for Collision
    int layer = 0;                    // the layer last given to the physics world
    bool moving = false;              // the moving flag last given
    bool raisesCollisions = true;     // whether its object listened, last given
    bool carriesBody = false;         // a Rigidbody's body rides on it
  };
  Runtime runtime_;
};

}  // namespace nf
