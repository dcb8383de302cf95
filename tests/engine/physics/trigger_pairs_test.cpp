// Which pairs a trigger forms: with every kind of partner (moving or static, solid or
// trigger, convex or mesh, carried by a body or not), and in a crowd of sense volumes
// on a layer that pairs only with the player's, where each volume hears the player
// and nothing else.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "engine/physics/physics_world.h"
#include "tests/engine/physics/physics_fixture.h"

namespace nf::test {
namespace {

constexpr float kStep = 0.02f;

// A 4 × 4 m square in the plane x = 0 of its transform.
const std::array<Vector3, 4> kWall = {Vector3(0, -2, -2), Vector3(0, 2, -2), Vector3(0, 2, 2), Vector3(0, -2, 2)};
const std::array<std::uint32_t, 6> kWallIndices = {0, 1, 2, 0, 2, 3};

// How one side of the pair is made and moved.
enum class Side {
  StaticSolid,     // a static box
  MovingSolid,     // a box flagged moving
  StaticTrigger,   // a static trigger sphere
  MovingTrigger,   // a trigger sphere flagged moving
  KinematicSolid,  // a box on a kinematic body
  DynamicTrigger,  // a trigger sphere on a dynamic body
  StaticMesh,      // the wall as a static mesh
  MovingMesh,      // the wall as a mesh flagged moving
  KinematicMesh,   // the wall as a mesh on a kinematic body
};

bool Moves(Side side) { return side != Side::StaticSolid && side != Side::StaticTrigger && side != Side::StaticMesh; }

ColliderDef Describe(Side side, Vector3 position, std::uint64_t user) {
  ColliderDef def;
  switch (side) {
    case Side::StaticSolid:
    case Side::MovingSolid:
    case Side::KinematicSolid:
      def = BoxDef(position, Vector3(1), 0, user);
      break;
    case Side::StaticTrigger:
    case Side::MovingTrigger:
    case Side::DynamicTrigger:
      def = SphereDef(position, 0.5f, user);
      def.isTrigger = true;
      break;
    case Side::StaticMesh:
    case Side::MovingMesh:
    case Side::KinematicMesh:
      def.shape = ColliderShape::Mesh;
      def.meshVertices = kWall;
      def.meshIndices = kWallIndices;
      def.userValue = user;
      def.pose.position = position - Vector3(0.5f, 0, 0);  // the wall stands 0.5 m short of `position`
      break;
  }
  def.moving = side == Side::MovingSolid || side == Side::MovingTrigger || side == Side::MovingMesh;
  return def;
}

std::optional<RigidBodyDef> BodyOf(Side side) {
  if (side == Side::KinematicSolid || side == Side::KinematicMesh) {
    RigidBodyDef def;
    def.kinematic = true;
    return def;
  }
  if (side == Side::DynamicTrigger) return RigidBodyDef{};
  return std::nullopt;
}

using TriggerPairs = PhysicsTest;

TEST_F(TriggerPairs, ATriggerPairsWithWhatOverlapsItWhenEitherSideMoves) {
  struct Case {
    const char* name;
    Side trigger;
    Side other;
  };
  const Case cases[] = {
      {"static trigger, moving box", Side::StaticTrigger, Side::MovingSolid},
      {"static trigger, kinematic box", Side::StaticTrigger, Side::KinematicSolid},
      {"moving trigger, static box", Side::MovingTrigger, Side::StaticSolid},
      {"moving trigger, moving box", Side::MovingTrigger, Side::MovingSolid},
      {"moving trigger, static trigger", Side::MovingTrigger, Side::StaticTrigger},
      {"moving trigger, moving trigger", Side::MovingTrigger, Side::MovingTrigger},
      {"moving trigger, static mesh", Side::MovingTrigger, Side::StaticMesh},
      {"static trigger, moving mesh", Side::StaticTrigger, Side::MovingMesh},
      {"static trigger, kinematic mesh", Side::StaticTrigger, Side::KinematicMesh},
      {"trigger on a dynamic body, static box", Side::DynamicTrigger, Side::StaticSolid},
      {"trigger on a dynamic body, static trigger", Side::DynamicTrigger, Side::StaticTrigger},
      {"static trigger, static box", Side::StaticTrigger, Side::StaticSolid},
      {"static trigger, static trigger", Side::StaticTrigger, Side::StaticTrigger},
      {"static trigger, static mesh", Side::StaticTrigger, Side::StaticMesh},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsWorld world{PhysicsWorldSettings{Vector3(0)}};
    ColliderId trigger = *world.CreateCollider(Describe(c.trigger, {0, 0, 0}, 1));
    ColliderId other = *world.CreateCollider(Describe(c.other, {0.8f, 0, 0}, 2));
    for (auto [id, side] : {std::pair(trigger, c.trigger), std::pair(other, c.other)}) {
      std::optional<RigidBodyDef> body = BodyOf(side);
      if (body) {
        ASSERT_TRUE(world.AddBody(id, *body).ok());
      }
    }
    // The phases of one step's events, each checked to name the pair.
    auto step = [&] {
      world.Step(kStep);
      std::vector<ContactEvent> events;
      world.TakeEvents(events);
      std::vector<ContactPhase> phases;
      for (const ContactEvent& event : events) {
        EXPECT_EQ(event.kind, ContactKind::Trigger);
        EXPECT_EQ((std::set<std::uint64_t>{event.userA, event.userB}), (std::set<std::uint64_t>{1, 2}));
        phases.push_back(event.phase);
      }
      return phases;
    };
    bool pairs = Moves(c.trigger) || Moves(c.other);
    auto expect = [&](ContactPhase phase) {
      return pairs ? std::vector<ContactPhase>{phase} : std::vector<ContactPhase>{};
    };
    EXPECT_EQ(step(), expect(ContactPhase::Enter));
    EXPECT_EQ(step(), expect(ContactPhase::Stay));
    // A side that moves steps away (a dynamic body is teleported).
    ColliderId leaving = Moves(c.trigger) || !Moves(c.other) ? trigger : other;
    PhysicsPose away;
    away.position = Vector3(leaving == trigger ? -10.0f : 10.0f, 0, 0);
    world.SetPose(leaving, away);
    EXPECT_EQ(step(), expect(ContactPhase::Exit));
  }
}

// A still box in a still trigger pairs once it is made to move, and leaves and comes back
// with its collider switched off and on again.
TEST_F(TriggerPairs, AStillColliderPairsFromTheStepItMovesAndWhileItIsOn) {
  Add(Describe(Side::StaticTrigger, {0, 0, 0}, 1));
  ColliderId box = Add(Describe(Side::StaticSolid, {0.8f, 0, 0}, 2));
  auto phases = [&] {
    world_.Step(kStep);
    std::vector<ContactPhase> seen;
    for (const ContactEvent& event : Events()) seen.push_back(event.phase);
    return seen;
  };
  EXPECT_EQ(phases(), std::vector<ContactPhase>{});
  world_.SetMoving(box, true);
  EXPECT_EQ(phases(), std::vector<ContactPhase>{ContactPhase::Enter});
  world_.SetEnabled(box, false);
  EXPECT_EQ(phases(), std::vector<ContactPhase>{ContactPhase::Exit});
  world_.SetEnabled(box, true);
  EXPECT_EQ(phases(), std::vector<ContactPhase>{ContactPhase::Enter});
  world_.SetMoving(box, false);
  EXPECT_EQ(phases(), std::vector<ContactPhase>{ContactPhase::Exit});
}

TEST_F(TriggerPairs, ATriggerAndAMeshTouchFromTheMomentTheTriggerReachesTheSurface) {
  struct Case {
    const char* name;
    float gap;  // metres between the sphere's surface and the wall
    bool touches;
  };
  const Case cases[] = {{"through the wall", -0.3f, true}, {"just touching", -0.005f, true}, {"apart", 0.05f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsWorld world{PhysicsWorldSettings{Vector3(0)}};
    // The wall stands in the plane x = 0; the sphere of radius 0.5 m comes from -x.
    ASSERT_TRUE(world.CreateCollider(Describe(Side::StaticMesh, {0.5f, 0, 0}, 1)).ok());
    ASSERT_TRUE(world.CreateCollider(Describe(Side::MovingTrigger, {-0.5f - c.gap, 0, 0}, 2)).ok());
    world.Step(kStep);
    std::vector<ContactEvent> events;
    world.TakeEvents(events);
    EXPECT_EQ(events.size(), c.touches ? 1u : 0u);
  }
}

// The enemies' case: sense volumes on layer 9, which pairs only with layer 0; the
// floor and a pillar (layer 0) are static; the enemies' bodies (layer 8) move and
// overlap the volumes; the player (layer 0) walks past the bodies, through the
// volumes, clear of the floor.
TEST_F(TriggerPairs, SenseVolumesInACrowdHearOnlyWhatTheirLayerPairsWith) {
  constexpr float kPlayerZ = 1.5f;
  world_.SetLayerCollisionMask(9, LayerBit(0));
  Add(BoxDef({0, -0.5f, 0}, {40, 1, 40}, 0, 1000));
  Add(BoxDef({3, 1.5f, 3}, {1, 3, 1}, 0, 1001));
  constexpr int kEnemies = 12;
  for (int i = 0; i < kEnemies; ++i) {
    Vector3 at(2.0f * static_cast<float>(i) - 11.0f, 0.6f, 0);
    ColliderDef body = BoxDef(at, {0.6f, 1, 1.6f}, 8, 100 + static_cast<std::uint64_t>(i));
    body.moving = true;
    Add(body);
    ColliderDef sense = SphereDef(at, 4, static_cast<std::uint64_t>(i));
    sense.isTrigger = true;
    sense.layer = 9;
    Add(sense);
  }
  ColliderDef playerDef;
  playerDef.shape = ColliderShape::Capsule;
  playerDef.radius = 0.4f;
  playerDef.height = 1.8f;
  playerDef.moving = true;
  playerDef.userValue = 2000;
  playerDef.pose.position = {-30, 1, kPlayerZ};
  ColliderId player = Add(playerDef);

  // The player walks along x from -30 to 30 m at 0.25 m per step, 1.5 m to the side of
  // the volumes' centres; it touches a volume while its axis is within 4.4 m of the
  // centre (a volume's radius and the capsule's).
  auto inside = [](float x, float centre) { return std::hypot(x - centre, kPlayerZ) <= 4.41f; };
  std::vector<int> entered(kEnemies, 0);
  std::vector<int> exited(kEnemies, 0);
  for (int step = 1; step <= 240; ++step) {
    PhysicsPose pose;
    pose.position = {-30 + 0.25f * static_cast<float>(step), 1, kPlayerZ};
    world_.SetPose(player, pose);
    world_.Step(kStep);
    for (const ContactEvent& event : Events()) {
      ASSERT_EQ(event.kind, ContactKind::Trigger);
      std::uint64_t other = event.userA == 2000 ? event.userB : event.userA;
      ASSERT_TRUE(event.userA == 2000 || event.userB == 2000) << "only the player pairs with a volume";
      ASSERT_LT(other, static_cast<std::uint64_t>(kEnemies));
      float centre = 2.0f * static_cast<float>(other) - 11.0f;
      float x = pose.position.x;
      if (event.phase == ContactPhase::Enter) {
        ++entered[other];
        EXPECT_TRUE(inside(x, centre) && !inside(x - 0.25f, centre)) << "enters at the step it arrives, x = " << x;
      } else if (event.phase == ContactPhase::Exit) {
        ++exited[other];
        EXPECT_TRUE(!inside(x, centre) && inside(x - 0.25f, centre)) << "exits at the step it leaves, x = " << x;
      } else {
        EXPECT_TRUE(inside(x, centre)) << "x = " << x;
      }
    }
  }
  for (int i = 0; i < kEnemies; ++i) {
    EXPECT_EQ(entered[i], 1) << "volume " << i;
    EXPECT_EQ(exited[i], 1) << "volume " << i;
  }
}

TEST_F(TriggerPairs, RaysSeeTriggerVolumesOnlyWhenAskedAndOnTheLayersOfTheirMask) {
  world_.SetLayerCollisionMask(9, LayerBit(0));
  ColliderDef sense = SphereDef({5, 0, 0}, 1, 7);
  sense.isTrigger = true;
  sense.layer = 9;
  ColliderId volume = Add(sense);
  Add(BoxDef({10, 0, 0}, Vector3(1), 0, 8));

  std::optional<RaycastHit> hit = world_.Raycast({0, 0, 0}, {1, 0, 0}, 100, kAllLayers, QueryTriggers::Collide);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->userValue, 7u);
  EXPECT_NEAR(hit->distance, 4, 1e-4f);
  EXPECT_EQ(world_.Raycast({0, 0, 0}, {1, 0, 0}, 100)->userValue, 8u);
  EXPECT_EQ(world_.Raycast({0, 0, 0}, {1, 0, 0}, 100, LayerBit(0), QueryTriggers::Collide)->userValue, 8u);

  PhysicsPose moved;
  moved.position = {0, 0, 5};
  world_.SetPose(volume, moved);
  EXPECT_EQ(world_.Raycast({0, 0, 0}, {1, 0, 0}, 100, kAllLayers, QueryTriggers::Collide)->userValue, 8u);
  hit = world_.Raycast({0, 0, 0}, {0, 0, 1}, 100, LayerBit(9), QueryTriggers::Collide);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->userValue, 7u);

  world_.SetLayer(volume, 4);
  EXPECT_FALSE(world_.Raycast({0, 0, 0}, {0, 0, 1}, 100, LayerBit(9), QueryTriggers::Collide).has_value());
  EXPECT_TRUE(world_.Raycast({0, 0, 0}, {0, 0, 1}, 100, LayerBit(4), QueryTriggers::Collide).has_value());
  world_.SetEnabled(volume, false);
  EXPECT_FALSE(world_.Raycast({0, 0, 0}, {0, 0, 1}, 100, kAllLayers, QueryTriggers::Collide).has_value());
}

}  // namespace
}  // namespace nf::test
