// What a rigid body is made from. A body is added to an existing collider
// (PhysicsWorld::AddBody) and from then on the solver moves it; the Rigidbody
// component reads its pose back after every fixed step.
#pragma once

namespace nf {

enum class ForceMode {
  Force,    // newtons, applied over the next fixed step
  Impulse,  // newton-seconds, changes the velocity at once
};

struct RigidBodyDef {
  float mass = 1.0f;             // kilograms, > 0 for a dynamic body
  bool kinematic = false;        // moved only by SetPose; pushes dynamic bodies, ignores forces
  bool useGravity = true;        // the world's gravity accelerates it
  float linearDamping = 0.0f;    // fraction of linear velocity lost per second, 0–1
  float angularDamping = 0.05f;  // fraction of angular velocity lost per second, 0–1
  bool freezeRotation = false;   // contacts and forces never turn it (characters)
};

}  // namespace nf
