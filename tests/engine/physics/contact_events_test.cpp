/*
 * Drives physics worlds through fixed steps and checks the contact events they queue: when a pair
 * enters, stays and exits, and which pairs raise anything. Crossing holds a world with a trigger
 * and a sphere, and its Step advances the sphere, steps the world and drains the queue, so one
 * call yields one step's phases. The other tests create colliders, step and take the events
 * themselves, on the fixture's world or on a local one. Poses and flags are set before the step
 * that is to see them, and events are read after it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "engine/physics/physics_world.h"
#include "tests/engine/physics/physics_fixture.h"

namespace nf::test {
namespace {

using ContactEvents = PhysicsTest;

// At 5 m/s one step covers 5 * 0.02 = 0.1 m, the spacing of the positions the crossing test passes
// in. Another value would put the dynamic body out of line with the two movers that are posed.
constexpr float kStep = 0.02f;

// How the sphere that crosses the trigger is moved.
enum class Mover { MovingCollider, KinematicBody, DynamicBody };

// A 1 m trigger cube at the origin (user value 1) and a sphere of radius 0.25 m (user
// value 2) that starts at x = -2 and crosses the cube along +x at 5 m/s.
class Crossing {
 public:
  explicit Crossing(Mover mover) : mover_(mover) {
    ColliderDef trigger = BoxDef({0, 0, 0}, Vector3(1), 0, 1);
    trigger.isTrigger = true;
    trigger_ = *world_.CreateCollider(trigger);
    // A dynamic body's contacts are found at the start of a step, before it moves: it
    // starts one step ahead so that every mover is tested at the same places.
    ColliderDef sphere = SphereDef({mover == Mover::DynamicBody ? -1.9f : -2.0f, 0, 0}, 0.25f, 2);
    // Only the mover without a body needs the flag, since two static colliders raise nothing. The
    // other two leave it false and rely on the body added below.
    sphere.moving = mover == Mover::MovingCollider;
    sphere_ = *world_.CreateCollider(sphere);
    if (mover != Mover::MovingCollider) {
      RigidBodyDef def;
      def.kinematic = mover == Mover::KinematicBody;
      BodyId body = *world_.AddBody(sphere_, def);
      // Step never sets a dynamic body's pose, so this velocity alone has to carry it through the
      // cube.
      if (mover == Mover::DynamicBody) world_.SetVelocity(body, {5, 0, 0});
    }
  }

  // One fixed step that leaves the sphere's centre at `x`; returns the phases of the
  // events queued for it.
  std::vector<ContactPhase> Step(float x) {
    // For a dynamic body `x` is not used: it is tested at -1.9 in step 1, which equals -2 + 0.1 *
    // 1, and its velocity keeps it level with the posed movers from there.
    if (mover_ != Mover::DynamicBody) {
      PhysicsPose pose;
      pose.position = {x, 0, 0};
      world_.SetPose(sphere_, pose);
    }
    world_.Step(kStep);
    std::vector<ContactEvent> events;
    world_.TakeEvents(events);
    std::vector<ContactPhase> phases;
    for (const ContactEvent& event : events) {
      // The trigger is expected as side a and the sphere as side b in each phase, so swapped sides
      // fail even where the phases are right.
      EXPECT_EQ(event.kind, ContactKind::Trigger);
      EXPECT_EQ(event.a, trigger_);
      EXPECT_EQ(event.b, sphere_);
      EXPECT_EQ(event.userA, 1u);
      EXPECT_EQ(event.userB, 2u);
      phases.push_back(event.phase);
    }
    return phases;
  }

 private:
  Mover mover_;
  // The zero vector switches gravity off. The 40 steps last 0.8 s, in which a falling body would
  // drop about 3 m and miss the cube.
  PhysicsWorld world_{PhysicsWorldSettings{Vector3(0)}};
  ColliderId trigger_;
  ColliderId sphere_;
};

// The shapes meet at 0.5 + 0.25 = 0.75 m between centres. The sampled places nearest to that are
// 0.7 and 0.8, each 0.05 m clear of the limit, so rounding cannot shift the enter or the exit by a
// step.
TEST(TriggerEvents, EnterOnEntryStayWhileInsideAndExitOnLeavingForEveryKindOfMover) {
  struct Case {
    const char* name;
    Mover mover;
  };
  const Case cases[] = {{"moving collider", Mover::MovingCollider},
                        {"kinematic body", Mover::KinematicBody},
                        {"dynamic body", Mover::DynamicBody}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Crossing crossing(c.mover);
    // The sphere's centre is at x = -2 + 0.1 step; it overlaps the cube from
    // x = -0.7 (step 13) to x = 0.7 (step 27).
    for (int step = 1; step <= 40; ++step) {
      SCOPED_TRACE(testing::Message() << "step " << step);
      std::vector<ContactPhase> phases = crossing.Step(-2.0f + 0.1f * static_cast<float>(step));
      // Stays empty for steps 1 to 12 and from 29 on, where no event may come. The exit belongs to
      // step 28, the first one outside, at x = 0.8.
      std::vector<ContactPhase> expected;
      if (step == 13) expected = {ContactPhase::Enter};
      if (step > 13 && step <= 27) expected = {ContactPhase::Stay};
      if (step == 28) expected = {ContactPhase::Exit};
      EXPECT_EQ(phases, expected);
    }
  }
}

// The second poll follows the removal or disabling with no step between, so the exit has to be
// queued without waiting for one.
TEST_F(ContactEvents, RemovingOrDisablingEitherSideInsideATriggerExitsAtTheNextPoll) {
  enum class Action { RemoveVisitor, DisableVisitor, RemoveTrigger };
  struct Case {
    const char* name;
    Action action;
  };
  const Case cases[] = {{"visitor removed", Action::RemoveVisitor},
                        {"visitor disabled", Action::DisableVisitor},
                        {"trigger removed", Action::RemoveTrigger}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ColliderDef triggerDef = BoxDef({0, 0, 0}, Vector3(2), 0, 1);
    triggerDef.isTrigger = true;
    ColliderId trigger = Add(triggerDef);
    ColliderDef visitorDef = SphereDef({0, 0, 0}, 0.5f, 2);
    visitorDef.moving = true;
    ColliderId visitor = Add(visitorDef);
    world_.Step(kStep);
    std::vector<ContactEvent> entered = Events();
    // Stops the test here if the list is empty, because the next line reads its first element.
    ASSERT_EQ(entered.size(), 1u);
    EXPECT_EQ(entered[0].phase, ContactPhase::Enter);

    switch (c.action) {
      case Action::RemoveVisitor: world_.RemoveCollider(visitor); break;
      case Action::DisableVisitor: world_.SetEnabled(visitor, false); break;
      case Action::RemoveTrigger: world_.RemoveCollider(trigger); break;
    }
    std::vector<ContactEvent> exited = Events();
    ASSERT_EQ(exited.size(), 1u);
    EXPECT_EQ(exited[0].phase, ContactPhase::Exit);
    // Compared as a set, so either side may come first. Both user values must still be in the
    // event although one collider may already be gone.
    EXPECT_EQ((std::set<std::uint64_t>{exited[0].userA, exited[0].userB}), (std::set<std::uint64_t>{1, 2}));
    world_.Step(kStep);
    EXPECT_TRUE(Events().empty()) << "the exit is reported once";

    // The cases share the fixture's world, so both colliders have to go before the next one.
    // Either may already have been removed by the action, hence the checks; the last poll drops
    // what the clean-up queued.
    if (world_.IsValid(trigger)) world_.RemoveCollider(trigger);
    if (world_.IsValid(visitor)) world_.RemoveCollider(visitor);
    Events();
  }
}

TEST_F(ContactEvents, TwoStaticCollidersRaiseNothing) {
  struct Case {
    const char* name;
    bool trigger;
    bool movedByPose;
  };
  const Case cases[] = {{"solid in solid", false, false},
                        {"solid in trigger", true, false},
                        {"static moved into a trigger by its pose", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsWorld world{PhysicsWorldSettings{Vector3(0)}};
    ColliderDef volume = BoxDef({0, 0, 0}, Vector3(2));
    volume.isTrigger = c.trigger;
    ASSERT_TRUE(world.CreateCollider(volume).ok());
    Result<ColliderId> other = world.CreateCollider(BoxDef({c.movedByPose ? 5.0f : 0.5f, 0, 0}, Vector3(1)));
    ASSERT_TRUE(other.ok());
    std::vector<ContactEvent> events;
    for (int step = 0; step < 5; ++step) {
      // The box is placed at 5, 4, 3, 2 and 1 m. The two touch below 1 + 0.5 = 1.5 m, so only the
      // last step has them overlapping.
      if (c.movedByPose) world.SetPose(*other, PhysicsPose{Vector3(5.0f - static_cast<float>(step), 0, 0)});
      world.Step(kStep);
      world.TakeEvents(events);
      EXPECT_TRUE(events.empty());
    }
  }
}

TEST_F(ContactEvents, SolidPairsRaiseCollisionsOnlyWhereOneSideListensOrABodyIsDynamic) {
  // A moving 1 m box (user value 2) placed into a resting one (user value 1).
  struct Case {
    const char* name;
    bool restingRaises;
    bool moverRaises;
    bool moverDynamic;
    bool heard;
  };
  const Case cases[] = {{"neither listens", false, false, false, false},
                        {"the resting box listens", true, false, false, true},
                        {"the mover listens", false, true, false, true},
                        {"neither listens but the mover is a dynamic body", false, false, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsWorld world{PhysicsWorldSettings{Vector3(0)}};
    ColliderDef resting = BoxDef({0, 0, 0}, Vector3(1), 0, 1);
    resting.raisesCollisions = c.restingRaises;
    ASSERT_TRUE(world.CreateCollider(resting).ok());
    ColliderDef mover = BoxDef({5, 0, 0}, Vector3(1), 0, 2);
    mover.moving = true;
    mover.raisesCollisions = c.moverRaises;
    Result<ColliderId> moved = world.CreateCollider(mover);
    ASSERT_TRUE(moved.ok());
    if (c.moverDynamic) {
      ASSERT_TRUE(world.AddBody(*moved, RigidBodyDef{}).ok());
    }
    // This step runs with the boxes 5 m apart, so the contact can only begin in the second one. At
    // 0.8 m they overlap by 0.2 m.
    world.Step(kStep);
    world.SetPose(*moved, PhysicsPose{Vector3(0.8f, 0, 0)});
    world.Step(kStep);
    std::vector<ContactEvent> events;
    world.TakeEvents(events);
    // Counts entering collisions only, so a heard pair must enter exactly once and other events do
    // not disturb the result.
    EXPECT_EQ(std::count_if(events.begin(), events.end(),
                            [](const ContactEvent& e) {
                              return e.kind == ContactKind::Collision && e.phase == ContactPhase::Enter;
                            }),
              c.heard ? 1 : 0);
  }
}

TEST_F(ContactEvents, AColliderThatStartsRaisingCollisionsPairsAgainFromTheNextStep) {
  PhysicsWorld world{PhysicsWorldSettings{Vector3(0)}};
  ColliderDef resting = BoxDef({0, 0, 0}, Vector3(1), 0, 1);
  resting.raisesCollisions = false;
  Result<ColliderId> rest = world.CreateCollider(resting);
  // The boxes overlap from the start and are never moved, so the flag set later is the only thing
  // that can bring the event.
  ColliderDef mover = BoxDef({0.8f, 0, 0}, Vector3(1), 0, 2);
  mover.moving = true;
  mover.raisesCollisions = false;
  ASSERT_TRUE(rest.ok() && world.CreateCollider(mover).ok());
  std::vector<ContactEvent> events;
  world.Step(kStep);
  world.TakeEvents(events);
  EXPECT_TRUE(events.empty());
  world.SetRaisesCollisions(*rest, true);
  world.Step(kStep);
  world.TakeEvents(events);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, ContactKind::Collision);
  // The pair has been overlapping for a step already, yet its first event must be an enter and not
  // a stay.
  EXPECT_EQ(events[0].phase, ContactPhase::Enter);
}

}  // namespace
}  // namespace nf::test
