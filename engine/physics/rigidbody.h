// Rigidbody: puts its object under the physics solver — gravity, forces, impulses and
// contacts move it, and it moves its transform after every fixed step. The body rides
// on the first collider made on its object; it may be added at run time
// (AddComponent), as a spell projectile's is. A kinematic body follows its transform
// instead and pushes what it moves into.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/physics/physics_ids.h"
#include "engine/physics/rigid_body_def.h"

namespace nf {

class Collider;
class PhysicsSystem;

class Rigidbody final : public Component {
 public:
  Rigidbody() = default;
  // A copy (Instantiate) has the original's fields; its body is its own.
  Rigidbody(const Rigidbody&) = default;

  float mass = 1.0f;          // kilograms, > 0 unless kinematic; read when the body is made
  // Moved only by its transform, which it follows every fixed step; pushes dynamic
  // bodies, ignores forces. May change at any time.
  bool isKinematic = false;
  bool useGravity = true;     // the world's gravity pulls it; read when the body is made
  float drag = 0.0f;          // fraction of its velocity lost per second, 0–1; read when made
  float angularDrag = 0.05f;  // fraction of its spin lost per second, 0–1; read when made
  bool freezeRotation = false;  // contacts and forces never turn it; read when made

  void OnEnable() override;
  void OnDisable() override;

  // m/s. Before the body is made (no collider yet) the velocity set is kept for it.
  Vector3 velocity() const;
  void SetVelocity(Vector3 velocity);
  // A force (newtons, over the next fixed step) or an impulse (newton-seconds, at
  // once). A kinematic body ignores both; before the body is made only impulses are
  // kept, as a change of velocity.
  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);

  // Whether the body is in the physics world now (it has a collider to ride on).
  bool hasBody() const { return !runtime_.id.IsNull(); }

 private:
  friend class PhysicsSystem;

  RigidBodyDef Definition() const;

  // What the physics world holds for this body; never copied.
  struct Runtime {
    Runtime() = default;
    Runtime(const Runtime&) {}
    Runtime& operator=(const Runtime&) = delete;
    PhysicsSystem* system = nullptr;  // the system it registered with, while enabled
    BodyId id;                        // null while it has no body
    Ref<Collider> carrier;            // the collider the body rides on
    bool kinematic = false;           // the kinematic flag last given
    Vector3 pendingVelocity{0};       // m/s, for the body once it is made
    // The pose it last wrote to its transform: any other pose there was set by code,
    // and teleports the body.
    Vector3 writtenPosition{0};
    Quaternion writtenRotation = IdentityRotation();
    bool wrote = false;
  };
  Runtime runtime_;
};

}  // namespace nf
