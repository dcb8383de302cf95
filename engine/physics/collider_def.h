// What a collider is made from: its shape, layer, trigger and moving flags and the
// pose of the transform it follows. The Collider component fills one in from its
// fields and passes it to PhysicsWorld::CreateCollider.
#pragma once

#include <cstdint>
#include <span>

#include "engine/core/math.h"

namespace nf {

enum class ColliderShape : std::uint8_t { Box, Sphere, Capsule, Mesh };

// The world pose of the transform a collider follows; the collider's centre offset
// and dimensions are scaled by `scale`.
struct PhysicsPose {
  Vector3 position{0};                       // world position, metres
  Quaternion rotation = IdentityRotation();  // world rotation
  Vector3 scale{1};                          // world scale per axis

  // Exactly the same pose, field by field.
  friend bool operator==(const PhysicsPose&, const PhysicsPose&) = default;
};

struct ColliderDef {
  ColliderShape shape = ColliderShape::Box;  // which of the fields below give its size
  Vector3 size{1};       // Box: full size per axis, metres, each > 0
  float radius = 0.5f;   // Sphere, Capsule: metres, > 0
  float height = 2.0f;   // Capsule: total height along local Y including both caps, metres
  // Mesh (static level geometry): local-space vertices and triangle indices, three per
  // triangle; both are copied when the collider is created.
  std::span<const Vector3> meshVertices;
  std::span<const std::uint32_t> meshIndices;
  Vector3 center{0};         // shape centre in the transform's local space, metres
  int layer = 0;             // 0–31, matched against query layer masks
  bool isTrigger = false;    // reports overlaps, pushes nothing
  bool moving = false;       // moved by code, an agent or animation: pairs with statics raise events
  // Something acts on this collider's collisions. A solid pair of two colliders that
  // raise none, neither carrying a dynamic body, would only make events no one hears
  // and pushes nothing: it is never tested.
  bool raisesCollisions = true;
  std::uint64_t userValue = 0;  // the owner's value, handed back in hits and events
  PhysicsPose pose;          // initial pose; SetPose updates it
};

}  // namespace nf
