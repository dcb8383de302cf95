// The shipped enemies: each prefab loads with its controller and sounds, carries what
// the behaviour needs where it looks for it, plays differently from the others, and
// poses its body without fighting the agent that moves it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "enemies/ai_behaviour.h"
#include "enemies/ai_sense.h"
#include "enemies/enemy_health.h"
#include "engine/core/prefab_library.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "tests/enemies/enemy_scene.h"

namespace nf::testing {
namespace {

// Checks the wolf, witch and wizard prefabs as they are shipped, first as loaded data and then in
// motion. One test takes the prefab from the library without placing it in a level and looks for
// the components, links and animator names the enemy code relies on. The other loads a small
// patrol level around the same prefab, lets it walk, then kills it, comparing the animated body
// with the root that the agent moves. Both go through EnemyScene, which must have copied the
// assets and registered the types before a prefab is asked for.
TEST(EnemyContent, EveryEnemyPrefabCarriesItsMindSensesBarAndSounds) {
  EnemyScene scene;
  // Sets drop duplicates, so a size of 3 after the loop means that no two of the prefabs share a
  // value.
  std::set<float> chaseStops;
  std::set<float> damages;
  for (const char* name : {"wolf", "witch", "wizard"}) {
    SCOPED_TRACE(name);
    Result<GameObject*> loaded = scene.world().prefabs().Get(name);
    ASSERT_TRUE(loaded.ok()) << loaded.status().message();
    const GameObject& root = **loaded;
    EXPECT_EQ(root.tag, "Enemy");
    const AIBehaviour* mind = root.GetComponent<AIBehaviour>();
    ASSERT_NE(mind, nullptr);
    EXPECT_NE(root.GetComponent<Collider>(), nullptr);
    EXPECT_NE(root.GetComponent<NavMeshAgent>(), nullptr);
    const Animator* animator = root.GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    ASSERT_TRUE(animator->controller);
    const AnimatorController& controller = *animator->controller.controller;
    for (const char* parameter : {"walk", "chase", "shoot", "dead"}) EXPECT_TRUE(controller.FindParameter(parameter)) << parameter;
    EXPECT_TRUE(controller.FindState("Idle"));
    EXPECT_EQ(root.GetComponentsInChildren<AISense>(true).size(), 1u);
    const auto bars = root.GetComponentsInChildren<EnemyHealth>(true);
    ASSERT_EQ(bars.size(), 1u);
    const EnemyHealth& bar = *bars[0];
    const Canvas* panel = bar.GetComponent<Canvas>();
    ASSERT_NE(panel, nullptr) << "the bar floats on a world-space canvas";
    EXPECT_EQ(panel->renderMode, CanvasRenderMode::WorldSpace);
    ASSERT_TRUE(bar.enemyHealthObject);
    ASSERT_TRUE(bar.enemyHealthBar);
    EXPECT_EQ(bar.enemyHealthBar->fillMethod, ImageFill::Horizontal);
    // The fill image has to sit beneath the object that is switched on and off, or it would stay
    // visible when the bar is hidden.
    EXPECT_TRUE(bar.enemyHealthBar->transform().IsChildOf(bar.enemyHealthObject->transform()));
    for (const Ref<AudioSource>* sound : {&mind->attackSound, &mind->angrySound, &mind->dieSound}) {
      ASSERT_TRUE(*sound);
      EXPECT_TRUE((*sound)->clip);
    }
    EXPECT_TRUE(mind->blood);
    EXPECT_TRUE(mind->fireParticle);
    EXPECT_TRUE(mind->shootPoint);
    // Holds in both directions: a firing witch without a bullet fails, and so does another enemy
    // that carries one.
    EXPECT_EQ(static_cast<bool>(mind->bulletToSpawn), mind->isFiringWitch);
    chaseStops.insert(mind->chaseStopDistanse);
    damages.insert(mind->takeDamage);
  }
  EXPECT_EQ(chaseStops.size(), 3u) << "each kind keeps its own distance";
  EXPECT_EQ(damages.size(), 3u) << "each kind takes its own damage";
}

// A floor with two patrol points 8 m apart, and a player far out of every sense's reach.
std::string PatrolLevel(const char* prefab) {
  // The floor is 1 thick and centred at -0.5, so its top lies at height 0, which the walking test
  // relies on. It reaches 20 from the centre, which keeps the player at z 19 on it, about 19.4
  // from the enemy's start. The AIBehaviour entry supplies the waypoints that the prefab cannot
  // know.
  return std::string(R"({"name": "Patrol", "objects": [
    {"name": "Level", "components": [{"type": "NavMeshSurface", "agentRadius": 0.5, "maxAgentRadius": 1}],
     "children": [{"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]}]},
    {"name": "Patrol A", "position": [-4, 0, 0]},
    {"name": "Patrol B", "position": [4, 0, 0]},
    {"name": "Player", "tag": "Player", "position": [0, 0, 19], "components": [{"type": "CharacterHealth", "IsPlayer": true}]},
    {"prefab": ")") + prefab + R"(", "name": "Enemy", "position": [-4, 0, 0],
     "components": [{"type": "AIBehaviour", "wayPoints": ["/Patrol A", "/Patrol B"]}]}]})";
}

TEST(EnemyContent, EveryEnemyPosesItsBodyAndLeavesItsRootWhereItsAgentPutsIt) {
  for (const char* name : {"wolf", "witch", "wizard"}) {
    SCOPED_TRACE(name);
    // A new world for each prefab, so that no earlier enemy or player is left in it.
    EnemyScene scene;
    scene.Load(PatrolLevel(name));
    GameObject& root = *scene.world().Find("Enemy");
    const Animator& animator = *root.GetComponent<Animator>();
    ASSERT_TRUE(animator.poseTarget);
    ASSERT_EQ(animator.poseTarget->name, "Body");
    const Transform& body = animator.poseTarget->transform();
    // Read before the first frame, since the animation moves the body away from this position
    // afterwards.
    const Vector3 bodyRest = body.localPosition();

    // Walking its patrol, the body bobs while the root keeps to the floor the agent walks.
    float highestBob = 0;
    float farthestOffFloor = 0;
    for (int frame = 0; frame < 180; ++frame) {
      scene.test.Step();
      // The peak is kept because a bobbing body passes through its rest height again, so a single
      // reading could miss the movement.
      highestBob = std::max(highestBob, body.localPosition().y - bodyRest.y);
      farthestOffFloor = std::max(farthestOffFloor, std::abs(root.transform().position().y));
    }
    EXPECT_EQ(animator.currentStateName(), "Walk");
    EXPECT_GT(highestBob, 0.02f);
    EXPECT_LT(farthestOffFloor, 0.01f);
    // The start is at x = -4, so adding 4 gives the distance covered. Without this check, an enemy
    // walking on the spot would pass.
    EXPECT_GT(std::abs(root.transform().position().x + 4), 1.0f) << "it has walked from its start";

    // Dead, the body falls over; the root stays upright where the agent left it.
    root.GetComponent<AIBehaviour>()->currentHealth = 0;
    // Long enough for the fall, yet short of the 5 seconds after which a dead enemy is removed, so
    // the references to its root and body still hold.
    scene.test.StepSeconds(1.5);
    EXPECT_EQ(animator.currentStateName(), "Dead");
    EXPECT_GT(glm::degrees(std::acos(Dot(body.up(), root.transform().up()))), 80.0f);
    // A dot product of 0.999 allows a lean of about 2.6 degrees, while the body must be over by
    // more than 80.
    EXPECT_GT(Dot(root.transform().up(), axis::kUp), 0.999f);
  }
}

}  // namespace
}  // namespace nf::testing
