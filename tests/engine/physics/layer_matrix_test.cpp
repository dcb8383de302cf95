// The layer matrix and trigger overlaps: which layer pairs touch at all, what a change
// of the matrix or of a collider's layer does to pairs already touching, where a
// trigger's overlap begins for each convex shape, and the matrix set from scene data.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/register_physics_types.h"
#include "tests/engine/physics/physics_fixture.h"
#include "tests/support/test_world.h"

namespace nf::test {
namespace {

constexpr float kStep = 0.02f;

using LayerMatrix = PhysicsTest;

// Keeps the order and the number of events, so one comparison checks both how many came and which
// phases they had.
std::vector<ContactPhase> Phases(const std::vector<ContactEvent>& events) {
  std::vector<ContactPhase> phases;
  for (const ContactEvent& event : events) phases.push_back(event.phase);
  return phases;
}

TEST_F(LayerMatrix, EveryLayerPairsWithEveryOtherByDefaultAndTheMatrixIsSymmetric) {
  EXPECT_EQ(world_.LayerCollisionMask(7), kAllLayers);
  world_.SetLayerCollision(9, 0, false);
  EXPECT_FALSE(world_.LayersCollide(0, 9));
  EXPECT_FALSE(world_.LayersCollide(9, 0));
  EXPECT_TRUE(world_.LayersCollide(9, 9));
  // Replaces layer 9's whole row. Bit 0 brings back the pair cleared above, the missing bit 9
  // stops the layer from meeting itself, and layer 8 loses its bit 9 because the change is written
  // to both sides.
  world_.SetLayerCollisionMask(9, LayerBit(0));
  EXPECT_EQ(world_.LayerCollisionMask(9), LayerBit(0));
  EXPECT_TRUE(world_.LayersCollide(0, 9));
  EXPECT_FALSE(world_.LayersCollide(9, 9));
  EXPECT_FALSE(world_.LayersCollide(8, 9));
  EXPECT_EQ(world_.LayerCollisionMask(8), kAllLayers & ~LayerBit(9));
}

TEST_F(LayerMatrix, LayersThatDoNotPairRaiseNothingForTriggersNorForSolids) {
  world_.SetLayerCollisionMask(9, LayerBit(0));
  struct Case {
    const char* name;
    int otherLayer;
    bool trigger;
    std::size_t events;
  };
  const Case cases[] = {{"trigger with the paired layer", 0, true, 1},
                        {"trigger with another layer", 8, true, 0},
                        {"trigger with its own layer", 9, true, 0},
                        {"solid with the paired layer", 0, false, 1},
                        {"solid with another layer", 8, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The sphere reaches x = 1 and the box spans 0 to 1, so the two overlap in each case and the
    // layers alone decide the count.
    ColliderDef zone = SphereDef({0, 0, 0}, 1);
    zone.layer = 9;
    zone.isTrigger = c.trigger;
    ColliderId a = Add(zone);
    ColliderDef box = BoxDef({0.5f, 0, 0}, Vector3(1), c.otherLayer);
    box.moving = true;
    ColliderId b = Add(box);
    world_.Step(kStep);
    EXPECT_EQ(Events().size(), c.events);
    world_.RemoveCollider(a);
    world_.RemoveCollider(b);
    // Removing a touching collider queues an exit. It is taken here so that it does not add to the
    // next case's count.
    Events();
  }
}

// Neither collider is moved in this test, so each enter or exit below comes from the matrix, a
// layer or the final removal. The sections build on one another and cannot be reordered freely.
TEST_F(LayerMatrix, AChangeOfMatrixOrLayerExitsOrEntersTouchingPairsOnceAtTheNextStep) {
  ColliderDef zone = SphereDef({0, 0, 0}, 1);
  zone.layer = 9;
  zone.isTrigger = true;
  ColliderId trigger = Add(zone);
  ColliderDef box = BoxDef({0.5f, 0, 0}, Vector3(1), 0);
  box.moving = true;
  ColliderId mover = Add(box);
  world_.Step(kStep);
  EXPECT_EQ(Phases(Events()), std::vector<ContactPhase>{ContactPhase::Enter});

  world_.SetLayerCollision(9, 0, false);
  world_.Step(kStep);
  EXPECT_EQ(Phases(Events()), std::vector<ContactPhase>{ContactPhase::Exit});
  // A second step with no further change shows that the exit is not sent again.
  world_.Step(kStep);
  EXPECT_TRUE(Events().empty());

  world_.SetLayerCollision(0, 9, true);
  world_.Step(kStep);
  EXPECT_EQ(Phases(Events()), std::vector<ContactPhase>{ContactPhase::Enter});

  // A change that leaves the pair allowed keeps it touching: no exit and enter again.
  world_.SetLayerCollision(9, 3, false);
  world_.Step(kStep);
  EXPECT_EQ(Phases(Events()), std::vector<ContactPhase>{ContactPhase::Stay});

  // Relies on the 9-3 pair switched off just above: moving the box to layer 3 ends a contact whose
  // shapes still overlap.
  world_.SetLayer(mover, 3);
  world_.Step(kStep);
  EXPECT_EQ(Phases(Events()), std::vector<ContactPhase>{ContactPhase::Exit});
  world_.SetLayer(mover, 0);
  world_.Step(kStep);
  EXPECT_EQ(Phases(Events()), std::vector<ContactPhase>{ContactPhase::Enter});

  world_.RemoveCollider(trigger);
  // No step comes before this poll, because a removal queues its exit at once.
  EXPECT_EQ(Phases(Events()), std::vector<ContactPhase>{ContactPhase::Exit});
}

TEST_F(LayerMatrix, ATriggerTouchesAConvexShapeFromTheMomentTheirSurfacesMeet) {
  // The trigger is a sphere of radius 1 at the origin; each shape's nearest surface
  // point sits at `gap` metres beyond the sphere's surface along +x.
  struct Case {
    const char* name;
    ColliderShape shape;
    float gap;
    bool touches;
  };
  const Case cases[] = {
      {"sphere overlapping", ColliderShape::Sphere, -0.05f, true},
      {"sphere apart", ColliderShape::Sphere, 0.05f, false},
      {"box overlapping", ColliderShape::Box, -0.05f, true},
      {"box apart", ColliderShape::Box, 0.05f, false},
      {"capsule overlapping", ColliderShape::Capsule, -0.05f, true},
      {"capsule apart", ColliderShape::Capsule, 0.05f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ColliderDef zone = SphereDef({0, 0, 0}, 1);
    zone.isTrigger = true;
    ColliderId trigger = Add(zone);
    ColliderDef other;
    other.shape = c.shape;
    other.moving = true;
    // Half the box size equals the radius of the sphere and the capsule, so one position formula
    // serves the three shapes. The capsule's long axis must not lie along x, or its 1.5 m height
    // would close the gap.
    other.size = Vector3(0.5f);
    other.radius = 0.25f;
    other.height = 1.5f;
    // A gap of -0.05 puts the centre at 1.2 and the near surface at 0.95, inside the trigger. A
    // gap of 0.05 gives 1.3 and 1.05, outside it.
    other.pose.position = {1 + c.gap + 0.25f, 0, 0};
    ColliderId shape = Add(other);
    world_.Step(kStep);
    EXPECT_EQ(Events().size(), c.touches ? 1u : 0u);
    world_.RemoveCollider(trigger);
    world_.RemoveCollider(shape);
    Events();
  }
}

TEST(PhysicsSettings, SceneDataSetsALayersRowAndRefusesLayersOutOfRange) {
  nf::testing::TestWorld test;
  World& world = test.world();
  // The types must be registered before the load, since the scene text refers to them by name.
  RegisterPhysicsTypes(world.types());
  PhysicsSystem& physics = world.AddSystem(std::make_unique<PhysicsSystem>());
  // Capture starts before the load, so a message written while the scene is being read is kept
  // too.
  test.log().StartCapture();
  Status loaded = test.LoadSceneText(R"({"name": "Test", "objects": [
    {"name": "Settings", "components": [{"type": "PhysicsSettings", "layer": 9, "collidesWith": [0, 4]}]},
    {"name": "Broken", "components": [{"type": "PhysicsSettings", "layer": 10, "collidesWith": [32]}]}]})");
  // The load has to succeed although one object holds a bad layer: that error goes to the log and
  // does not fail the scene.
  ASSERT_TRUE(loaded.ok()) << loaded.message();
  test.Step(1, kStep);
  EXPECT_EQ(physics.world().LayerCollisionMask(9), LayerBit(0) | LayerBit(4));
  // The refused row keeps its default apart from bit 9, which layer 9 cleared from its own side
  // because its list holds only 0 and 4.
  EXPECT_EQ(physics.world().LayerCollisionMask(10), kAllLayers & ~LayerBit(9));
  EXPECT_TRUE(test.log().Contains("Broken: field \"collidesWith\" holds 32, expected layers 0-31"));
}

}  // namespace
}  // namespace nf::test
