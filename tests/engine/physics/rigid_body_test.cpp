/*
 * Checks how bodies attached to colliders move, collide and come and go. A body is added to a
 * collider that already exists, and stepping the world then turns forces and velocities into poses
 * and contact events. Tests that need their own settings build a local world, and the others use
 * the fixture's world without gravity.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/physics/physics_world.h"
#include "tests/engine/physics/physics_fixture.h"

namespace nf::test {
namespace {

using RigidBody = PhysicsTest;

// Fifty of these steps make one second.
constexpr float kStep = 0.02f;

TEST_F(RigidBody, ForcesAndImpulsesChangeVelocityByTheirMode) {
  struct Case {
    const char* name;
    ForceMode mode;
    Vector3 push;
    Vector3 velocityAfterOneStep;
  };
  // A 2 kg body: an impulse of 4 N·s gives 2 m/s at once; a force of 100 N over one
  // 0.02 s step gives 1 m/s.
  const Case cases[] = {{"impulse", ForceMode::Impulse, {4, 0, 0}, {2, 0, 0}},
                        {"force", ForceMode::Force, {0, 0, 100}, {0, 0, 1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsWorld world{PhysicsWorldSettings{Vector3(0)}};
    ColliderId sphere = *world.CreateCollider(SphereDef({0, 0, 0}, 0.5f));
    RigidBodyDef def;
    def.mass = 2;
    BodyId body = *world.AddBody(sphere, def);
    // The push is given once and acts in the next step only. The force row gives 100 N / 2 kg ×
    // 0.02 s = 1 m/s, and the later steps must neither add to that speed nor lose any of it.
    world.AddForce(body, c.push, c.mode);
    world.Step(kStep);
    EXPECT_NEAR(Distance(world.Velocity(body), c.velocityAfterOneStep), 0, 1e-4f);
    // Counting starts at 1 because one step has already run, so the body moves for 50 steps in
    // all. The impulse row ends 50 × 0.02 × 2 = 2 m along x.
    for (int step = 1; step < 50; ++step) world.Step(kStep);
    // One second at that speed (a step moves with the velocity it ends with).
    EXPECT_NEAR(Distance(world.BodyPose(body).position, c.velocityAfterOneStep), 0, 1e-3f);
  }
}

TEST_F(RigidBody, CanBeAddedToAnExistingColliderAndRemovedAgain) {
  ColliderId sphere = Add(SphereDef({0, 0, 0}, 0.5f));
  EXPECT_TRUE(world_.BodyOf(sphere).IsNull());
  BodyId body = AddBody(sphere);
  EXPECT_TRUE(world_.IsValid(body));
  EXPECT_EQ(world_.BodyOf(sphere), body);
  world_.SetVelocity(body, {0, 3, 0});
  world_.Step(kStep);
  // One step at 3 m/s moves the body 0.06 m.
  EXPECT_GT(world_.BodyPose(body).position.y, 0.05f);

  world_.RemoveBody(body);
  EXPECT_FALSE(world_.IsValid(body));
  EXPECT_TRUE(world_.IsValid(sphere));
  BodyId again = AddBody(sphere);
  EXPECT_NE(again, body) << "a new body gets a new generation";
  EXPECT_FALSE(world_.IsValid(body));

  // Removing a body leaves its collider valid, but removing the collider takes the body with it.
  world_.RemoveCollider(sphere);
  EXPECT_FALSE(world_.IsValid(again));
}

TEST_F(RigidBody, AFallingBodyEntersCollisionWithTheFloorOnceThenStays) {
  PhysicsWorld world;  // with gravity
  ColliderId floor = *world.CreateCollider(BoxDef({0, -0.5f, 0}, {10, 1, 10}, 0, 1));
  ColliderDef crateDef = BoxDef({0, 1, 0}, Vector3(0.5f), 0, 2);
  // The offset puts the crate's underside level with its transform, so it starts 1 m above the
  // floor's top face at y = 0.
  crateDef.center = {0, 0.25f, 0};
  ColliderId crate = *world.CreateCollider(crateDef);
  BodyId body = *world.AddBody(crate, {});

  std::vector<ContactPhase> phases;
  std::vector<ContactEvent> events;
  for (int step = 0; step < 100; ++step) {
    world.Step(kStep);
    // The same vector is passed each step. Were old events left in it, Enter would be counted
    // again and the count of one below would fail.
    world.TakeEvents(events);
    for (const ContactEvent& event : events) {
      EXPECT_EQ(event.kind, ContactKind::Collision);
      EXPECT_EQ(event.a, floor);
      EXPECT_EQ(event.b, crate);
      EXPECT_NEAR(event.point.y, 0, 0.05f);
      EXPECT_NEAR(event.normal.y, -1, 1e-3f) << "from the crate down toward the floor";
      phases.push_back(event.phase);
    }
  }
  ASSERT_FALSE(phases.empty());
  EXPECT_EQ(phases.front(), ContactPhase::Enter);
  EXPECT_EQ(std::count(phases.begin(), phases.end(), ContactPhase::Enter), 1);
  EXPECT_EQ(std::count(phases.begin(), phases.end(), ContactPhase::Exit), 0);
  // The crate rests on the floor; its transform (below the offset centre) is at y = 0.
  EXPECT_NEAR(world.BodyPose(body).position.y, 0, 0.02f);
}

TEST_F(RigidBody, BadBodiesAreRefused) {
  ColliderId sphere = Add(SphereDef({0, 0, 0}, 0.5f));
  RigidBodyDef weightless;
  weightless.mass = 0;
  Result<BodyId> refused = world_.AddBody(sphere, weightless);
  ASSERT_FALSE(refused.ok());
  EXPECT_NE(refused.message().find("mass"), std::string::npos);
  // The refused body must not have claimed the collider, or this valid one would fail too.
  AddBody(sphere);
  EXPECT_FALSE(world_.AddBody(sphere, {}).ok()) << "one body per collider";
}

}  // namespace
}  // namespace nf::test
