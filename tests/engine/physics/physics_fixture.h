// Shared helpers of the physics tests: a world without gravity and short ways to make
// the colliders the tests place.
#pragma once

#include <gtest/gtest.h>

#include "engine/physics/physics_world.h"

namespace nf::test {

// The size holds full edge lengths, so a box at x = 5 with size 2 spans x = 4 to 6. Fields not set
// here keep ColliderDef's defaults.
inline ColliderDef BoxDef(Vector3 position, Vector3 size, int layer = 0, std::uint64_t user = 0) {
  ColliderDef def;
  def.shape = ColliderShape::Box;
  def.size = size;
  def.layer = layer;
  def.userValue = user;
  def.pose.position = position;
  return def;
}

inline ColliderDef SphereDef(Vector3 position, float radius, std::uint64_t user = 0) {
  ColliderDef def;
  def.shape = ColliderShape::Sphere;
  def.radius = radius;
  def.userValue = user;
  def.pose.position = position;
  return def;
}

class PhysicsTest : public ::testing::Test {
 protected:
  // A refused definition fails the test without stopping it, and the caller then gets a default
  // id. The message is read only on failure.
  ColliderId Add(const ColliderDef& def) {
    Result<ColliderId> id = world_.CreateCollider(def);
    EXPECT_TRUE(id.ok()) << (id.ok() ? "" : id.message());
    return id.ok() ? *id : ColliderId{};
  }

  BodyId AddBody(ColliderId collider, const RigidBodyDef& def = {}) {
    Result<BodyId> id = world_.AddBody(collider, def);
    EXPECT_TRUE(id.ok()) << (id.ok() ? "" : id.message());
    return id.ok() ? *id : BodyId{};
  }

  std::vector<ContactEvent> Events() {
    std::vector<ContactEvent> events;
    world_.TakeEvents(events);
    return events;
  }

  // Without gravity a body stays still unless a test pushes it. GoogleTest builds a new fixture
  // for each test, so no collider carries over.
  PhysicsWorld world_{PhysicsWorldSettings{Vector3(0)}};
};

}  // namespace nf::test
