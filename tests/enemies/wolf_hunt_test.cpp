// End to end: a patrolling wolf from the shipped prefab notices a scripted player who
// walks up to a wall, runs around the wall on the navigation mesh and bites until the
// player's health falls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "enemies/ai_behaviour.h"
#include "player/character_health.h"
#include "tests/enemies/enemy_scene.h"

namespace nf::testing {
namespace {

// A 40 m floor with a wall 12 m wide across the way between the wolf and the player;
// the wolf patrols two points on its side, the player comes from the other.
constexpr const char* kLevel = R"({"name": "Hunt", "objects": [
  {"name": "Level", "components": [{"type": "NavMeshSurface", "agentRadius": 0.5, "maxAgentRadius": 1}],
   "children": [
     {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
     {"name": "Wall", "position": [0, 1.5, 5], "components": [{"type": "BoxCollider", "size": [12, 3, 1]}]}]},
  {"name": "Patrol A", "position": [-4, 0, 0]},
  {"name": "Patrol B", "position": [4, 0, 0]},
  {"name": "Player", "tag": "Player", "position": [0, 0, 20],
   "components": [{"type": "CapsuleCollider", "center": [0, 1, 0], "radius": 0.4, "height": 1.8, "moving": true},
                  {"type": "CharacterMotor"},
                  {"type": "CharacterHealth", "IsPlayer": true}]},
  {"prefab": "wolf", "name": "Wolf", "position": [-4, 0, 0],
   "components": [{"type": "AIBehaviour", "wayPoints": ["/Patrol A", "/Patrol B"]}]}]})";

TEST(WolfHunt, APatrollingWolfNoticesThePlayerRunsAroundTheWallAndBites) {
  EnemyScene scene;
  scene.Load(kLevel);
  World& world = scene.world();
  GameObject& player = *world.Find("Player");
  AIBehaviour& wolf = *world.Find("Wolf")->GetComponent<AIBehaviour>();
  CharacterHealth& health = *player.GetComponent<CharacterHealth>();

  // Patrolling on its side of the wall: it walks, never farther than the patrol line.
  scene.test.StepSeconds(3);
  ASSERT_TRUE(wolf.canPatrol);
  ASSERT_FALSE(wolf.chasePlayer);
  EXPECT_GT(std::abs(wolf.transform().position().x + 4), 0.5f) << "it has walked from its start";

  // The player walks up to the wall, 1 m short of it, into the wolf's sense volume.
  float farthestAside = 0;
  bool crossedTheWall = false;
  for (int frame = 0; frame < 60 * 30 && health.Health >= 100; ++frame) {
    Vector3 at = player.transform().position();
    if (at.z > 6.5f) player.transform().SetPosition(at + Vector3(0, 0, -4.0f / 60.0f));
    scene.test.Step();
    Vector3 wolfAt = wolf.transform().position();
    if (wolf.chasePlayer || wolf.canShoot) farthestAside = std::max(farthestAside, std::abs(wolfAt.x));
    // The wall stands at 4.5 < z < 5.5 for |x| < 6: a wolf inside it walked through it.
    if (std::abs(wolfAt.x) < 6 && wolfAt.z > 4.5f && wolfAt.z < 5.5f) crossedTheWall = true;
  }
  EXPECT_FALSE(wolf.canPatrol) << "noticing the player ends the patrol";
  EXPECT_GT(farthestAside, 6.0f) << "it went around the wall's end";
  EXPECT_FALSE(crossedTheWall);
  EXPECT_LT(health.Health, 100) << "its bites landed";
  EXPECT_NEAR(std::fmod(100 - health.Health, 20.0f), 0, 1e-3f) << "each bite takes 20";
}

}  // namespace
}  // namespace nf::testing
