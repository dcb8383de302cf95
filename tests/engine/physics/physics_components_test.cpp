// Colliders and rigid bodies as components in a headless world: ray queries that name
// the components hit, trigger and collision callbacks delivered to both objects after
// the fixed step (and exits when a side goes), bodies that drive their transforms.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/register_physics_types.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/physics/transform_mover.h"
#include "tests/support/test_world.h"

namespace nf::testing {
namespace {

// One fixed step (0.02 s) per frame, so each Step() below is exactly one physics step.
constexpr double kStepSeconds = 0.02;

// Notes every trigger and collision callback its object hears, as "enter Zone",
// "collision Floor" and so on.
class ContactLog : public Behaviour {
 public:
  std::vector<std::string> lines;
  // Kept beside the text so that a test can check the normal and the relative velocity of a
  // contact.
  std::vector<Collision> collisions;

  void OnTriggerEnter(Collider& other) override { lines.push_back("enter " + other.name()); }
  void OnTriggerStay(Collider& other) override { lines.push_back("stay " + other.name()); }
  void OnTriggerExit(Collider& other) override { lines.push_back("exit " + other.name()); }
  void OnCollisionEnter(const Collision& collision) override {
    // The collider in the collision is the other side, so the ball's log names the floor and the
    // floor's names the ball.
    lines.push_back("collision " + collision.collider->name());
    collisions.push_back(collision);
  }
};

// Moves its object by itself, as an agent or a character does.
class Walker : public Behaviour, public TransformMover {
 public:
  // Marking on enable also reaches colliders that were on the object before this component was
  // added at run time.
  void OnEnable() override { MarkCollidersMoving(gameObject()); }
};

// Sets up a world with the physics types and system. A test loads its objects with Load, advances
// with Step, and reads the callbacks through Heard.
class PhysicsComponents : public ::testing::Test {
 protected:
  void SetUp() override {
    // All registration comes before any Load, because scene text can only name types the world
    // knows.
    RegisterPhysicsTypes(world.types());
    world.types().Register<ContactLog>("ContactLog");
    world.types().Register<Walker>("Walker");
    // The world takes ownership of the system; the pointer only gives the tests access to it.
    physics = &world.AddSystem(std::make_unique<PhysicsSystem>());
  }

  // Takes the inside of the object list, so a caller can append further objects after a comma. The
  // assertion ends only this helper, not the test that called it.
  void Load(const std::string& objects) {
    Status loaded = test.LoadSceneText(R"({"name": "Test", "objects": [)" + objects + "]}");
    ASSERT_TRUE(loaded.ok()) << loaded.message();
  }

  void Step(int steps = 1) { test.Step(steps, kStepSeconds); }

  GameObject& Object(const std::string& name) {
    GameObject* object = world.Find(name);
    EXPECT_NE(object, nullptr) << name;
    return *object;
  }

  // Returns the live list and not a copy, so it grows with later steps. The object must carry a
  // ContactLog.
  std::vector<std::string>& Heard(const std::string& name) { return Object(name).GetComponent<ContactLog>()->lines; }

  TestWorld test;
  // Must stay below `test`: members are initialised in the order they are declared, and this
  // reference is taken from it.
  World& world = test.world();
  PhysicsSystem* physics = nullptr;
};

// Four unit boxes along +x at 2, 4, 6 and 8 m (the one at 4 m on layer 5) and a
// trigger at 3 m.
constexpr const char* kRow = R"(
  {"name": "Near", "position": [2, 0, 0], "components": [{"type": "BoxCollider"}]},
  {"name": "Hidden", "layer": 5, "position": [4, 0, 0], "components": [{"type": "BoxCollider"}]},
  {"name": "Mid", "position": [6, 0, 0], "components": [{"type": "BoxCollider"}]},
  {"name": "Far", "position": [8, 0, 0], "components": [{"type": "BoxCollider"}]},
  {"name": "Zone", "position": [3, 0, 0], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [0.5, 0.5, 0.5]}]})";

TEST_F(PhysicsComponents, ARayCastSkipsOtherLayersAndReturnsTheNearestHitsFirstUpToTheBuffer) {
  Load(kRow);
  constexpr LayerMask kNotFive = ~LayerBit(5);
  struct Case {
    const char* name;
    LayerMask mask;
    std::size_t buffer;
    QueryTriggers triggers;
    std::vector<std::string> expected;
  };
  // The ray meets the near faces at 1.5 (Near), 2.75 (Zone), 3.5 (Hidden), 5.5 (Mid) and 7.5 m
  // (Far). The expected lists follow that order after the mask and the trigger rule have dropped
  // their share.
  const Case cases[] = {
      {"layer 5 left out", kNotFive, 16, QueryTriggers::Ignore, {"Near", "Mid", "Far"}},
      {"capped at the buffer", kNotFive, 2, QueryTriggers::Ignore, {"Near", "Mid"}},
      {"layer 5 alone", LayerBit(5), 16, QueryTriggers::Ignore, {"Hidden"}},
      {"triggers counted", kAllLayers, 16, QueryTriggers::Collide, {"Near", "Zone", "Hidden", "Mid", "Far"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The size of the vector is the limit on hits. With room for 2 the nearest two must be kept,
    // not just any two on the line.
    std::vector<RaycastHit> hits(c.buffer);
    std::size_t count = Physics::RaycastNonAlloc(world, {0, 0, 0}, {1, 0, 0}, hits, 100, c.mask, c.triggers);
    std::vector<std::string> names;
    for (std::size_t i = 0; i < count; ++i) {
      ASSERT_NE(hits[i].collider, nullptr);
      names.push_back(hits[i].collider->name());
      if (i > 0) {
        EXPECT_LE(hits[i - 1].distance, hits[i].distance);
      }
    }
    EXPECT_EQ(names, c.expected);
  }

  // Leaving out layer 0 removes the other boxes and the trigger, so the hit is the box at 4 m,
  // whose face lies at 4 - 0.5 = 3.5 m and looks back along -x.
  std::optional<RaycastHit> closest = Physics::Raycast(world, {0, 0, 0}, {1, 0, 0}, 100, ~LayerBit(0));
  ASSERT_TRUE(closest.has_value());
  EXPECT_EQ(closest->collider->name(), "Hidden");
  EXPECT_NEAR(closest->distance, 3.5f, 1e-4f);
  EXPECT_NEAR(closest->normal.x, -1.0f, 1e-4f);
  EXPECT_FALSE(Physics::Raycast(world, {0, 0, 0}, {1, 0, 0}, 1.4f).has_value()) << "Near starts at 1.5 m";
}

TEST_F(PhysicsComponents, RayHitsFollowObjectsThatMoveAndForgetThoseThatAreGone) {
  Load(kRow);
  Object("Near").transform().SetPosition({2, 5, 0});
  world.Destroy(Object("Mid"));
  // The move and the removal are both made before this step, and the rays below must see their
  // results after it.
  Step();
  std::array<RaycastHit, 16> hits;
  std::size_t count = physics->RaycastNonAlloc({0, 0, 0}, {1, 0, 0}, hits, 100);
  std::vector<std::string> names;
  for (std::size_t i = 0; i < count; ++i) names.push_back(hits[i].collider->name());
  // Zone still lies on this line but is not listed, so a query given no trigger option leaves
  // triggers out.
  EXPECT_EQ(names, (std::vector<std::string>{"Hidden", "Far"}));
  std::optional<RaycastHit> up = physics->Raycast({2, 0, 0}, {0, 1, 0});
  ASSERT_TRUE(up.has_value());
  EXPECT_EQ(up->collider->name(), "Near");
}

// A wall that never moves by itself follows every change of its own transform or its
// parent's, also where other code read the new place before the step did.
TEST_F(PhysicsComponents, AStillWallFollowsItsTransformAndItsParentWhoeverReadThemFirst) {
  Load(R"({"name": "Group", "children": [{"name": "Wall", "position": [2, 0, 0], "components": [{"type": "BoxCollider"}]}]})");
  // True only if the nearest hit within 10 m at that height is the wall; a miss counts as false.
  auto wallOnLine = [&](float height) {
    std::optional<RaycastHit> hit = physics->Raycast({0, height, 0}, {1, 0, 0}, 10);
    return hit && hit->collider->name() == "Wall";
  };
  Step();
  ASSERT_TRUE(wallOnLine(0));
  Object("Group").transform().SetPosition({0, 5, 0});
  EXPECT_EQ(Object("Wall").transform().position(), Vector3(2, 5, 0));  // read before the step
  Step();
  EXPECT_FALSE(wallOnLine(0));
  EXPECT_TRUE(wallOnLine(5));
  // A step without any change must leave the wall where the last one put it.
  Step();
  EXPECT_TRUE(wallOnLine(5));
  // The group still stands at y = 5, so a local height of -5 brings the wall back to 0 in the
  // world.
  Object("Wall").transform().SetLocalPosition({2, -5, 0});
  EXPECT_EQ(Object("Wall").transform().position(), Vector3(2, 0, 0));
  Step();
  EXPECT_TRUE(wallOnLine(0));
  EXPECT_FALSE(wallOnLine(5));
}

// A 2 m trigger cube at the origin and a visitor (a small moving sphere) 3 m to its
// left, both listening.
constexpr const char* kZoneAndVisitor = R"(
  {"name": "Zone", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]}, {"type": "ContactLog"}]},
  {"name": "Visitor", "position": [-3, 0, 0],
   "components": [{"type": "SphereCollider", "radius": 0.25, "moving": true}, {"type": "ContactLog"}]})";

TEST_F(PhysicsComponents, ATriggerHearsEnterOnEntryStayWhileInsideAndExitHoweverTheVisitorLeaves) {
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas below cannot capture and get the world as an
    // argument.
    void (*leave)(World&);
    std::vector<std::string> zoneHears;     // after enter and one stay
    std::vector<std::string> visitorHears;  // likewise
  };
  // A removal takes effect at the end of the frame, after that frame's step.
  const Case cases[] = {
      {"walks out", [](World& w) { w.Find("Visitor")->transform().SetPosition({3, 0, 0}); },
       {"exit Visitor"}, {"exit Zone"}},
      {"collider disabled", [](World& w) { w.Find("Visitor")->GetComponent<Collider>()->SetEnabled(false); },
       {"exit Visitor"}, {"exit Zone"}},
      {"deactivated", [](World& w) { w.Find("Visitor")->SetActive(false); }, {"exit Visitor"}, {}},
      {"destroyed", [](World& w) { w.Destroy(*w.Find("Visitor")); }, {"stay Visitor", "exit Visitor"}, {}},
      {"the zone destroyed", [](World& w) { w.Destroy(*w.Find("Zone")); }, {}, {"stay Zone", "exit Zone"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(kZoneAndVisitor);
    // Checked again after the visitor has left, because two of the cases destroy one of these
    // objects and its log must not be read then.
    Ref<GameObject> zone = &Object("Zone");
    Ref<GameObject> visitor = &Object("Visitor");
    Step(2);
    EXPECT_TRUE(Heard("Zone").empty()) << "nothing touches yet";
    visitor->transform().SetPosition({0.5f, 0, 0});
    Step();
    EXPECT_EQ(Heard("Zone"), (std::vector<std::string>{"enter Visitor"}));
    EXPECT_EQ(Heard("Visitor"), (std::vector<std::string>{"enter Zone"}));
    Step();
    EXPECT_EQ(Heard("Zone").back(), "stay Visitor");
    EXPECT_EQ(Heard("Visitor").back(), "stay Zone");
    ContactLog* zoneLog = zone->GetComponent<ContactLog>();
    ContactLog* visitorLog = visitor->GetComponent<ContactLog>();
    // Clears the enter and the first stay, so the lists compared below hold only what leaving
    // causes.
    zoneLog->lines.clear();
    visitorLog->lines.clear();

    c.leave(world);
    // Three steps, so that an exit sent twice or a stay after it would show. Where an object is
    // destroyed, the first step still finds it touching, which gives the stay ahead of the exit.
    Step(3);
    if (zone) {
      EXPECT_EQ(zoneLog->lines, c.zoneHears);
    }
    if (visitor) {
      EXPECT_EQ(visitorLog->lines, c.visitorHears);
    }
  }
}

TEST_F(PhysicsComponents, AnObjectsOwnTriggerDoesNotSenseItsOtherColliders) {
  // The wolf's box lies inside its own trigger sphere from the start. At x = 3 the sphere reaches
  // only to 2, while the zone ends at 1, so anything heard before the move could only come from
  // the wolf itself.
  Load(std::string(kZoneAndVisitor) + R"(,
    {"name": "Wolf", "position": [3, 0, 0], "components": [{"type": "BoxCollider", "moving": true},
      {"type": "SphereCollider", "isTrigger": true, "radius": 1, "moving": true}, {"type": "ContactLog"}]})");
  Step(2);
  EXPECT_TRUE(Heard("Wolf").empty());
  Object("Wolf").transform().SetPosition({0, 0, 0});
  Step();
  // One enter for each of its two colliders. The sphere is a trigger as well, so two triggers of
  // different objects do report each other.
  EXPECT_EQ(Heard("Wolf"), (std::vector<std::string>{"enter Zone", "enter Zone"})) << "its box and its sphere";
}

TEST_F(PhysicsComponents, AStaticColliderMovesOnceAMoverJoinsItsObject) {
  Load(R"(
    {"name": "Zone", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]}, {"type": "ContactLog"}]},
    {"name": "Crate", "position": [0.5, 0, 0], "components": [{"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}]})");
  Step(2);
  EXPECT_TRUE(Heard("Zone").empty()) << "two static colliders raise nothing";
  // The crate already overlaps the zone and is not moved. Walker marks its collider as moving when
  // enabled, and that alone makes the pair count.
  Object("Crate").AddComponent<Walker>();
  Step();
  EXPECT_EQ(Heard("Zone"), (std::vector<std::string>{"enter Crate"}));
}

TEST_F(PhysicsComponents, AnImpulseOrAForceMovesABodyAddedAtRunTime) {
  struct Case {
    const char* name;
    ForceMode mode;
    Vector3 push;
    float speed;  // m/s it moves at afterwards
  };
  // Impulse over mass gives 2 / 1 = 2 m/s. The force acts for one step only, so it gives 50 * 0.02
  // / 1 = 1 m/s.
  const Case cases[] = {
      {"impulse of 2 N s on 1 kg", ForceMode::Impulse, {2, 0, 0}, 2.0f},
      {"force of 50 N for one 0.02 s step on 1 kg", ForceMode::Force, {50, 0, 0}, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(R"({"name": "Bolt", "components": [{"type": "SphereCollider", "radius": 0.1}]})");
    GameObject& bolt = Object("Bolt");
    auto added = std::make_unique<Rigidbody>();
    // Set before the component is handed over, so the body never falls. The check on y at the end
    // depends on it.
    added->useGravity = false;
    auto& body = static_cast<Rigidbody&>(bolt.AddComponent(std::move(added)));
    // The body must exist as soon as the component is added, because the push is applied before
    // any step has run.
    ASSERT_TRUE(body.hasBody());
    body.AddForce(c.push, c.mode);
    Step();
    Step(25);  // half a second at the speed it has now
    EXPECT_NEAR(body.velocity().x, c.speed, 1e-3f);
    // The impulse also moves the body during the first step: 2 * (0.5 + 0.02) = 1.04 m. For the
    // force 0.5 m is expected, and the tolerance of 0.03 m covers the 0.02 m that step could add.
    EXPECT_NEAR(bolt.transform().position().x, c.speed * (0.5f + (c.mode == ForceMode::Impulse ? 0.02f : 0.0f)), 0.03f);
    EXPECT_NEAR(bolt.transform().position().y, 0.0f, 1e-4f);
  }
}

TEST_F(PhysicsComponents, AnInstantiatedCopyHasABodyAndColliderOfItsOwn) {
  Load(R"({"name": "Bolt", "components": [{"type": "SphereCollider", "radius": 0.1},
                                          {"type": "Rigidbody", "useGravity": false}]})");
  GameObject& original = Object("Bolt");
  GameObject& copy = world.Instantiate(original, {0, 2, 0}, IdentityRotation());
  copy.GetComponent<Rigidbody>()->SetVelocity({0, 0, 4});
  Step(10);
  // 10 steps at 4 m/s make 4 * 0.2 = 0.8 m. The original must stay at 0, which shows that the
  // velocity went to the copy's body alone.
  EXPECT_NEAR(copy.transform().position().z, 0.8f, 0.03f);
  EXPECT_NEAR(original.transform().position().z, 0.0f, 1e-5f);
  // Cast at the copy's height of 2 m, well above the original, so the hit can only be the copy's
  // collider.
  std::optional<RaycastHit> hit = physics->Raycast({0, 2, -1}, {0, 0, 1});
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider, copy.GetComponent<Collider>());
  // Removing the original must not take the copy's collider with it, hence the same ray again
  // after the step.
  world.Destroy(original);
  Step();
  EXPECT_TRUE(copy.GetComponent<Collider>()->isCreated());
  EXPECT_TRUE(physics->Raycast({0, 2, -1}, {0, 0, 1}).has_value());
}

TEST_F(PhysicsComponents, ABallFallingOnTheFloorTellsBothOnceWithTheNormalTowardEach) {
  Load(R"(
    {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [10, 1, 10]}, {"type": "ContactLog"}]},
    {"name": "Ball", "position": [0, 1, 0], "components": [{"type": "SphereCollider", "radius": 0.25},
                                                           {"type": "Rigidbody", "mass": 2}, {"type": "ContactLog"}]})");
  // Two seconds, far longer than the fall of 0.75 m from the ball's underside to the floor's top
  // at y = 0. One line in each log then means that the ball did not leave the floor and land
  // again.
  Step(100);
  EXPECT_EQ(Heard("Ball"), (std::vector<std::string>{"collision Floor"}));
  EXPECT_EQ(Heard("Floor"), (std::vector<std::string>{"collision Ball"}));
  const Collision& onBall = Object("Ball").GetComponent<ContactLog>()->collisions.front();
  const Collision& onFloor = Object("Floor").GetComponent<ContactLog>()->collisions.front();
  EXPECT_GT(onBall.normal.y, 0.99f) << "from the floor toward the ball";
  EXPECT_LT(onFloor.normal.y, -0.99f);
  // The velocity is the other side's minus the hearer's own. The ball lands at about sqrt(2 * 9.81
  // * 0.75) = 3.8 m/s downward, so it hears a positive y and the floor the opposite.
  EXPECT_GT(onBall.relativeVelocity.y, 3.0f) << "the floor comes up at the ball at about 4 m/s";
  EXPECT_NEAR(onFloor.relativeVelocity.y, -onBall.relativeVelocity.y, 1e-4f);
  EXPECT_NEAR(Object("Ball").transform().position().y, 0.25f, 0.02f) << "it rests on the floor";
}

// Only hears collisions; has nothing else.
class CollisionCounter : public Component {
 public:
  int heard = 0;
  // Overriding this on a plain Component, with no Behaviour, is enough to make its object a
  // collision listener.
  void OnCollisionEnter(const Collision&) override { ++heard; }
};

TEST_F(PhysicsComponents, AMoverAndAWallHearEachOtherOnceEitherHasAListenerEvenOneAddedLater) {
  Load(R"(
    {"name": "Wall", "position": [0, 0, 0], "components": [{"type": "BoxCollider"}]},
    {"name": "Mover", "position": [3, 0, 0], "components": [{"type": "BoxCollider"}, {"type": "Walker"}]})");
  EXPECT_FALSE(Object("Wall").hasCollisionListener());
  EXPECT_FALSE(Object("Mover").hasCollisionListener());
  // Puts the 1 m boxes 0.2 m into each other while neither object listens. This contact must not
  // appear in the count taken later.
  Object("Mover").transform().SetPosition({0.8f, 0, 0});
  Step(2);
  // Takes the mover clear of the wall, so that the approach after the listener is added is a new
  // contact.
  Object("Mover").transform().SetPosition({3, 0, 0});
  Step(2);
  CollisionCounter& counter = Object("Wall").AddComponent<CollisionCounter>();
  EXPECT_TRUE(Object("Wall").hasCollisionListener());
  Object("Mover").transform().SetPosition({0.8f, 0, 0});
  Step(2);
  // Two steps in touch must still give one call, since only the start of a contact is counted.
  EXPECT_EQ(counter.heard, 1) << "the pair is tested once the wall listens";
  world.Destroy(counter);
  // A removal takes effect at the end of the frame, so the wall stops being a listener only after
  // this step.
  Step();
  EXPECT_FALSE(Object("Wall").hasCollisionListener());
}

}  // namespace
}  // namespace nf::testing
