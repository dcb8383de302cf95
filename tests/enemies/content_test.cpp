// The shipped enemies: each prefab loads with its controller and sounds, carries what
// the behaviour needs where it looks for it, and plays differently from the others.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "enemies/ai_behaviour.h"
#include "enemies/ai_sense.h"
#include "enemies/enemy_health.h"
#include "engine/core/prefab_library.h"
#include "tests/enemies/enemy_scene.h"

namespace nf::testing {
namespace {

TEST(EnemyContent, EveryEnemyPrefabCarriesItsMindSensesBarAndSounds) {
  EnemyScene scene;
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
    EXPECT_EQ(root.GetComponentsInChildren<EnemyHealth>(true).size(), 1u);
    for (const Ref<AudioSource>* sound : {&mind->attackSound, &mind->angrySound, &mind->dieSound}) {
      ASSERT_TRUE(*sound);
      EXPECT_TRUE((*sound)->clip);
    }
    EXPECT_TRUE(mind->blood);
    EXPECT_TRUE(mind->fireParticle);
    EXPECT_TRUE(mind->shootPoint);
    EXPECT_EQ(static_cast<bool>(mind->bulletToSpawn), mind->isFiringWitch);
    chaseStops.insert(mind->chaseStopDistanse);
    damages.insert(mind->takeDamage);
  }
  EXPECT_EQ(chaseStops.size(), 3u) << "each kind keeps its own distance";
  EXPECT_EQ(damages.size(), 3u) << "each kind takes its own damage";
}

}  // namespace
}  // namespace nf::testing
