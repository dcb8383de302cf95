// NavMeshSurface and NavMeshAgent in a headless world: the fixture level built from
// its colliders or loaded from a baked file, agents that walk it in scaled time and
// move their objects (and colliders) with them, and agents that cannot be placed.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/world.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_mesh_surface.h"
#include "engine/navigation/navigation_system.h"
#include "engine/navigation/register_navigation_types.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/register_physics_types.h"
#include "tests/engine/navigation/nav_fixture.h"
#include "tests/support/test_world.h"

namespace nf::testing {
namespace {

using test::FootprintDistance;
using test::kGoal;
using test::kWallCenter;
using test::kWallSize;

// The navigation fixture's floor and wall as a level object's colliders; `surface`
// adds fields to its NavMeshSurface.
std::string Level(const std::string& surface = "") {
  return R"({"name": "Level", "components": [{"type": "NavMeshSurface", "agentRadius": 0.4, "agentHeight": 1.8)" +
         surface + R"(}],
    "children": [
      {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
      {"name": "Wall", "position": [0, 1, 0], "components": [{"type": "BoxCollider", "size": [8, 2, 1]}]}]})";
}

// An agent object standing at `position` with a capsule collider over its feet.
std::string Agent(const std::string& name, Vector3 position, const std::string& fields = "") {
  return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(position.x) + ", " +
         std::to_string(position.y) + ", " + std::to_string(position.z) + R"(], "components": [
      {"type": "NavMeshAgent", "radius": 0.4, "height": 1.8)" + fields + R"(},
      {"type": "CapsuleCollider", "radius": 0.4, "height": 1.8, "center": [0, 0.9, 0]}]})";
}

class NavigationComponents : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterPhysicsTypes(world.types());
    RegisterNavigationTypes(world.types());
    physics = &world.AddSystem(std::make_unique<PhysicsSystem>());
    navigation = &world.AddSystem(std::make_unique<NavigationSystem>());
  }

  void Load(const std::string& objects) {
    Status loaded = test.LoadSceneText(R"({"name": "Test", "objects": [)" + objects + "]}");
    ASSERT_TRUE(loaded.ok()) << loaded.message();
  }

  NavMeshAgent& AgentOn(const std::string& name) {
    GameObject* object = world.Find(name);
    EXPECT_NE(object, nullptr) << name;
    return *object->GetComponent<NavMeshAgent>();
  }

  TestWorld test;
  World& world = test.world();
  PhysicsSystem* physics = nullptr;
  NavigationSystem* navigation = nullptr;
};

TEST_F(NavigationComponents, AnAgentWalksAroundTheWallAndStopsWithinItsStoppingDistance) {
  Load(Level() + "," + Agent("Wolf", {0, 0, -6}, R"(, "stoppingDistance": 1.5)"));
  NavMeshAgent& wolf = AgentOn("Wolf");
  ASSERT_TRUE(wolf.isOnNavMesh());
  EXPECT_TRUE(wolf.gameObject().GetComponent<Collider>()->IsMoving()) << "an agent's collider moves";
  ASSERT_TRUE(wolf.SetDestination(kGoal));
  test.Step();
  EXPECT_GT(std::abs(wolf.steeringTarget().x), 4.0f) << "heading for an end of the wall";

  float farthestAside = 0;
  for (int frame = 0; frame < 20 * 60; ++frame) {
    test.Step();
    Vector3 position = wolf.transform().position();
    ASSERT_GT(FootprintDistance(position, kWallCenter, kWallSize), 0.35f) << "frame " << frame;
    farthestAside = std::max(farthestAside, std::abs(position.x));
  }
  EXPECT_GT(farthestAside, 4.3f);
  Vector3 stood = wolf.transform().position();
  EXPECT_LE(Distance(stood, kGoal), 1.5f);
  EXPECT_GT(Distance(stood, kGoal), 0.3f) << "it stopped short, not at the goal";
  EXPECT_LT(Magnitude(wolf.velocity()), 0.01f);
  EXPECT_LE(wolf.remainingDistance(), 1.5f);
  EXPECT_GT(Dot(wolf.transform().forward(), Vector3(0, 0, 1)), 0.7f) << "it faces the way it walked last";

  // Its collider went with it.
  std::optional<RaycastHit> hit = physics->Raycast(stood + Vector3(0, 5, 0), {0, -1, 0}, 10);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider->name(), "Wolf");
}

TEST_F(NavigationComponents, AnAgentStandsStillAtTimeScaleZeroAndCrawlsAtOneTwentieth) {
  struct Case {
    float timeScale;
    float least;  // metres walked in one second of real time
    float most;
  };
  // Walking along the wall's open side, 3.5 m/s at most after speeding up.
  const Case cases[] = {{0.0f, 0.0f, 0.0f}, {0.05f, 0.005f, 0.18f}, {1.0f, 2.0f, 3.6f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.timeScale);
    Load(Level() + "," + Agent("Wolf", {-8, 0, -6}));
    NavMeshAgent& wolf = AgentOn("Wolf");
    ASSERT_TRUE(wolf.SetDestination({8, 0, -6}));
    world.time().timeScale = c.timeScale;
    Vector3 before = wolf.transform().position();
    test.StepSeconds(1.0);
    float walked = Distance(wolf.transform().position(), before);
    EXPECT_GE(walked, c.least);
    EXPECT_LE(walked, c.most);
    world.time().timeScale = 1;
  }
}

TEST_F(NavigationComponents, AnAgentThatCannotBePlacedLogsItsObjectAndStaysPut) {
  Load(Level() + "," + Agent("Stray", {40, 0, 40}));
  NavMeshAgent& stray = AgentOn("Stray");
  EXPECT_TRUE(test.log().Contains("NavMeshAgent on /Stray: cannot be placed")) << "the error names the object";
  EXPECT_FALSE(stray.isOnNavMesh());
  EXPECT_FALSE(stray.SetDestination(kGoal));
  test.Step(60);
  EXPECT_EQ(stray.transform().position(), Vector3(40, 0, 40));
  EXPECT_TRUE(stray.Warp({2, 0, -6})) << "warped onto the mesh, it joins the crowd";
  EXPECT_TRUE(stray.isOnNavMesh());
}

TEST_F(NavigationComponents, AgentsWakingBeforeTheSurfaceJoinItAndObjectsMovedByCodeWarpTheirAgents) {
  // The agent comes first in the file, so it is enabled before the level builds.
  Load(Agent("Wolf", {-8, 0, -6}) + "," + Level());
  NavMeshAgent& wolf = AgentOn("Wolf");
  ASSERT_TRUE(wolf.isOnNavMesh());
  wolf.transform().SetPosition({5, 0, 5});
  test.Step();
  EXPECT_LT(Distance(wolf.transform().position(), {5, 0, 5}), 0.01f);
  EXPECT_TRUE(wolf.SetDestination({5, 0, 8}));
  EXPECT_NEAR(wolf.remainingDistance(), 3.0f, 0.1f) << "the path starts where it was moved to";
}

TEST_F(NavigationComponents, ALevelLoadsItsBakedFileOrBuildsFromItsCollidersWhenTheFileIsUnfit) {
  // Bake the level once, as the bake tool would, with the surface's own settings.
  Load(Level());
  Result<NavMesh> baked = world.FindObjectOfType<NavMeshSurface>()->Build();
  ASSERT_TRUE(baked.ok()) << baked.message();
  ASSERT_TRUE(baked->Save(test.assets().path() / "scenes/level.navmesh").ok());
  // And a stale bake: the same settings, but from the level before its wall was built.
  NavGeometry floorOnly;
  AppendBox(floorOnly, {0, -0.5f, 0}, {20, 1, 20});
  Result<NavMesh> stale = NavMesh::Build(floorOnly, world.FindObjectOfType<NavMeshSurface>()->BuildSettings());
  ASSERT_TRUE(stale.ok()) << stale.message();
  ASSERT_TRUE(stale->Save(test.assets().path() / "scenes/stale.navmesh").ok());
  struct Case {
    const char* name;
    std::string surfaceFields;
    const char* error;  // a fragment of the error line, or null for none
  };
  const Case cases[] = {
      {"the baked file", R"(, "bakedFile": "scenes/level.navmesh")", nullptr},
      {"a missing file", R"(, "bakedFile": "scenes/none.navmesh")", "none.navmesh"},
      {"baked with other settings", R"(, "bakedFile": "scenes/level.navmesh", "maxClimb": 0.2)", "other settings"},
      {"baked from other geometry", R"(, "bakedFile": "scenes/stale.navmesh")", "other geometry"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test.log().ClearCaptured();
    Load(Level(c.surfaceFields) + "," + Agent("Wolf", {0, 0, -6}));
    if (c.error) {
      EXPECT_TRUE(test.log().Contains(c.error));
      EXPECT_TRUE(test.log().Contains("NavMeshSurface on /Level"));
    } else {
      EXPECT_TRUE(test.log().Captured().empty());
    }
    ASSERT_NE(navigation->mesh(), nullptr);
    EXPECT_TRUE(AgentOn("Wolf").isOnNavMesh());
    Result<std::vector<Vector3>> path = navigation->CalculatePath({0, 0, -6}, kGoal);
    ASSERT_TRUE(path.ok()) << path.message();
    EXPECT_GE(path->size(), 3u) << "around an end of the wall";
  }
}

TEST_F(NavigationComponents, ALevelOfMeshCollidersCarriesItsMeshLikeOneOfBoxes) {
  // The fixture's floor as one up-facing quad, the wall as a mesh collider's block,
  // and a moving crate and a trigger that the mesh leaves out.
  Load(R"({"name": "Level", "components": [{"type": "NavMeshSurface", "agentRadius": 0.4, "agentHeight": 1.8}],
    "children": [
      {"name": "Ground", "components": [{"type": "MeshCollider",
        "vertices": [[-10, 0, -10], [10, 0, -10], [10, 0, 10], [-10, 0, 10]], "indices": [0, 3, 2, 0, 2, 1],
        "boxes": [{"center": [0, 1, 0], "size": [8, 2, 1]}]}]},
      {"name": "Crate", "position": [0, 1, -3], "components": [{"type": "BoxCollider", "size": [2, 2, 2], "moving": true}]},
      {"name": "Zone", "position": [0, 1, 3], "components": [{"type": "BoxCollider", "size": [2, 2, 2], "isTrigger": true}]}]})");
  ASSERT_NE(navigation->mesh(), nullptr);
  Result<std::vector<Vector3>> around = navigation->CalculatePath({0, 0, -6}, kGoal);
  ASSERT_TRUE(around.ok()) << around.message();
  ASSERT_GE(around->size(), 3u);
  EXPECT_GT(std::abs((*around)[1].x), 4.0f) << "by an end of the wall";
  Result<std::vector<Vector3>> straight = navigation->CalculatePath({-3, 0, -3}, {3, 0, -3});
  ASSERT_TRUE(straight.ok()) << straight.message();
  EXPECT_EQ(straight->size(), 2u) << "straight through where the moving crate stands";
  EXPECT_TRUE(navigation->SamplePosition({0, 0, 3}, 0.1f).has_value()) << "under the trigger";

  std::optional<RaycastHit> down = physics->Raycast({5, 3, 5}, {0, -1, 0});
  ASSERT_TRUE(down.has_value());
  EXPECT_EQ(down->collider->name(), "Ground");
  EXPECT_NEAR(down->point.y, 0.0f, 1e-4f);
  std::optional<RaycastHit> wall = physics->Raycast({3, 1, -5}, {0, 0, 1});
  ASSERT_TRUE(wall.has_value());
  EXPECT_NEAR(wall->point.z, -0.5f, 1e-4f) << "the block's near face";
}

}  // namespace
}  // namespace nf::testing
