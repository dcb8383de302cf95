// Damage intake, death and kill counting, alerting of neighbours, and the floating bar.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "enemies/enemy_health.h"
#include "engine/ui/image.h"
#include "tests/enemies/enemy_fixture.h"

namespace nf::testing {
namespace {

// Follows damage from a hit to its consequences: lost health, death and the kill count, the alert
// passed to nearby enemies, removal of the body, and the bar that displays the health. Tests
// either call Takedamage, which alerts neighbours at once, or lower currentHealth directly to
// reach a given value without the alert. Death and the bar are settled in the frame update, so
// these need a Step before they can be checked. The kill count is a static shared beyond the
// fixture, which resets it when it is constructed.
class DamageIntake : public EnemyFixture {};

TEST_F(DamageIntake, ThreeHitsOfThirtyFiveKillAHundredHealthEnemyAndCountOneKill) {
  AIBehaviour& enemy = AddEnemy({0, 0, 20});
  GameObject& holder = world().CreateGameObject("Bar holder", &enemy.transform());
  GameObject& bar = world().CreateGameObject("Bar", &holder.transform());
  EnemyHealth& health = holder.AddComponent<EnemyHealth>();
  health.enemyHealthObject = &bar;
  health.enemyHealthBar = &bar.AddComponent<Image>();
  Step();

  struct Case {
    float health;
    bool dead;
    int kills;
    bool barShown;
  };
  // From 100, hits of 35 leave 65, 30 and then -5. Health is not held at zero, and the kill is
  // counted in the frame that finds the enemy dead, when the bar is hidden too.
  const std::vector<Case> afterEachHit = {{65, false, 0, true}, {30, false, 0, true}, {-5, true, 1, false}};
  for (const Case& expected : afterEachHit) {
    enemy.Takedamage();
    Step();
    EXPECT_FLOAT_EQ(enemy.currentHealth, expected.health);
    EXPECT_EQ(enemy.isDead, expected.dead) << "at health " << expected.health;
    EXPECT_EQ(GameConstantsLocal::enemiesKilledCount, expected.kills) << "at health " << expected.health;
    EXPECT_EQ(bar.activeSelf(), expected.barShown) << "at health " << expected.health;
  }
  // The enemy is still below the limit in these frames, so a count without a check for an earlier
  // death would climb to 11.
  Step(10);
  EXPECT_EQ(GameConstantsLocal::enemiesKilledCount, 1) << "later health checks count no second kill";
}

TEST_F(DamageIntake, HealthOfExactlyOneIsAliveAndJustBelowIsDeadWithItsBarHidden) {
  struct Case {
    float health;
    bool dead;
  };
  // Death begins below 1, not at 0: an enemy with 0.99 left is already dead.
  for (const Case& c : std::vector<Case>{{1.0f, false}, {0.99f, true}}) {
    // The fixture resets the count once per test, but this loop kills within one test.
    GameConstantsLocal::enemiesKilledCount = 0;
    AIBehaviour& enemy = AddEnemy({0, 0, 20});
    GameObject& holder = world().CreateGameObject("Bar holder", &enemy.transform());
    GameObject& bar = world().CreateGameObject("Bar", &holder.transform());
    // No fill image is linked here, so hiding the bar must work with the object alone.
    holder.AddComponent<EnemyHealth>().enemyHealthObject = &bar;
    Step();
    enemy.currentHealth = c.health;
    Step(2);
    EXPECT_EQ(enemy.isDead, c.dead) << "health " << c.health;
    EXPECT_EQ(GameConstantsLocal::enemiesKilledCount, c.dead ? 1 : 0) << "health " << c.health;
    EXPECT_EQ(bar.activeSelf(), !c.dead) << "health " << c.health;
  }
}

TEST_F(DamageIntake, AHitAlertsNeighboursNearerThanTenUnitsOnly) {
  struct Case {
    float distance;
    bool alerted;
  };
  // The radius is exclusive: a neighbour at exactly 10 hears nothing.
  for (const Case& c : std::vector<Case>{{9.9f, true}, {10.0f, false}}) {
    AIBehaviour& hit = AddEnemy({100, 0, 0});
    AIBehaviour& neighbour = AddEnemy({100 + c.distance, 0, 0});
    Step();
    hit.Takedamage();
    EXPECT_EQ(neighbour.isAlerted, c.alerted) << "at " << c.distance;
    EXPECT_EQ(neighbour.chasePlayer, c.alerted) << "at " << c.distance;
    world().Destroy(hit.gameObject());
    world().Destroy(neighbour.gameObject());
    // Lets the removal finish before the next pair appears at the same place, so that the old
    // enemies take no part in it.
    Step();
  }
}

TEST_F(DamageIntake, AlertingDoesNotSpreadBeyondTheWoundedEnemysRadius) {
  AIBehaviour& hit = AddEnemy({0, 0, 50});
  AIBehaviour& near = AddEnemy({6, 0, 50});
  // It stands 12 from the wounded enemy but only 6 from the alerted one, so it would be reached if
  // being alerted raised an alert in turn.
  AIBehaviour& nearOfNear = AddEnemy({12, 0, 50});
  Step();
  hit.Takedamage();
  EXPECT_TRUE(near.chasePlayer);
  EXPECT_FALSE(near.playAngrySoundOnce) << "an alerted neighbour plays no alert of its own";
  EXPECT_FALSE(nearOfNear.isAlerted);
  EXPECT_FALSE(nearOfNear.chasePlayer);
}

TEST_F(DamageIntake, AnEnemyAlreadyChasingOnlyLosesHealth) {
  AIBehaviour& hit = AddEnemy({0, 0, 50});
  AIBehaviour& neighbour = AddEnemy({1, 0, 50});
  Step();
  // Set by hand before the hit, because the alert belongs to the change into a chase and an enemy
  // that is already chasing skips it.
  hit.chasePlayer = true;
  hit.Takedamage();
  EXPECT_FLOAT_EQ(hit.currentHealth, 65);
  EXPECT_FALSE(hit.playAngrySoundOnce) << "no alert sound";
  EXPECT_FALSE(neighbour.isAlerted) << "nobody alerted";
}

TEST_F(DamageIntake, TheFirstHitStopsPatrollingAndStartsTheChase) {
  AIBehaviour& enemy = AddEnemy({0, 0, 50});
  enemy.canPatrol = true;
  Step();
  enemy.Takedamage();
  EXPECT_FALSE(enemy.canPatrol);
  EXPECT_TRUE(enemy.chasePlayer);
  EXPECT_TRUE(enemy.isAlerted);
  EXPECT_TRUE(enemy.playAngrySoundOnce) << "the alert sounds";
}

TEST_F(DamageIntake, ANeighbourRemovedFromTheSceneIsSkipped) {
  AIBehaviour& hit = AddEnemy({0, 0, 50});
  AIBehaviour& gone = AddEnemy({1, 0, 50});
  AIBehaviour& stays = AddEnemy({2, 0, 50});
  Step();
  world().Destroy(gone.gameObject());
  // The neighbour is really gone after this frame, so the alert has to get past it and still reach
  // the one at 2.
  Step();
  hit.Takedamage();
  EXPECT_TRUE(stays.isAlerted);
}

TEST_F(DamageIntake, TheBodyLosesItsTagAfterOneSecondAndIsGoneAfterFive) {
  AIBehaviour& enemy = AddEnemy({0, 0, 50});
  // The reference turns false when the object is destroyed, so it can be tested at the end, when a
  // plain pointer would dangle.
  Ref<GameObject> body = &enemy.gameObject();
  enemy.currentHealth = 0;
  Step();
  ASSERT_TRUE(enemy.isDead);
  // The steps add up to 0.95, 1.05, 4.9 and 5.1 seconds after death, just before and just after
  // each of the two limits.
  test.StepSeconds(0.95);
  EXPECT_EQ(body->tag, "Enemy");
  test.StepSeconds(0.1);
  EXPECT_EQ(body->tag, "Untagged");
  test.StepSeconds(3.85);
  EXPECT_TRUE(body);
  test.StepSeconds(0.2);
  EXPECT_FALSE(body);
}

TEST_F(DamageIntake, TheBarGlidesAQuarterOfTheGapPerFrame) {
  AIBehaviour& enemy = AddEnemy({0, 0, 20});
  GameObject& holder = world().CreateGameObject("Bar holder", &enemy.transform());
  EnemyHealth& health = holder.AddComponent<EnemyHealth>();
  Image& bar = holder.AddComponent<Image>();
  health.enemyHealthBar = &bar;
  // The first frame takes the enemy's starting health as the bar's maximum, so the health must not
  // be lowered before it.
  Step();
  EXPECT_FLOAT_EQ(health.enemyMaxHitPoints, 100);
  enemy.currentHealth = 60;
  Step();
  // The target is 60 of 100, or 0.6. From 1 the gap is 0.4 and a quarter of it leaves 0.9; from
  // there the gap is 0.3, which leaves 0.825.
  EXPECT_FLOAT_EQ(bar.fillAmount(), 0.9f);
  Step();
  EXPECT_FLOAT_EQ(bar.fillAmount(), 0.825f);
}

TEST_F(DamageIntake, TheBarFacesTheMainCamerasPositionByALookAtOnlyWhileItShows) {
  GameObject& camera = world().CreateGameObject("Camera");
  camera.tag = "MainCamera";
  camera.transform().SetPosition({3, 2, 0});
  // Turned away from the enemy on purpose: a bar that copied the camera's rotation instead of
  // looking from its position would fail below.
  camera.transform().SetRotation(Euler(20, 135, 0));
  AIBehaviour& enemy = AddEnemy({0, 0, 20});
  enemy.transform().SetRotation(Euler(0, 40, 0));
  GameObject& holder = world().CreateGameObject("Bar holder", &enemy.transform());
  EnemyHealth& health = holder.AddComponent<EnemyHealth>();
  health.enemyHealthBar = &holder.AddComponent<Image>();
  // At full health the bar keeps the enemy's own turn of 40 degrees, even over several frames.
  Step(3);
  EXPECT_LT(Angle(holder.transform().rotation(), Euler(0, 40, 0)), 0.01f) << "unhurt: left as it was";
  enemy.currentHealth = 60;
  Step();
  // Its face turned to the camera wherever the camera looks: its +Z runs from the camera
  // through the panel, so the bar reads unmirrored.
  const Vector3 fromCamera = Normalized(holder.transform().position() - camera.transform().position());
  EXPECT_GT(Dot(holder.transform().forward(), fromCamera), 0.9999f);
  // For an upright panel the up vector's height follows from the slope of its forward. Here
  // fromCamera.y is about -0.098, which gives about 0.995; a panel rolled sideways would come out
  // lower.
  EXPECT_NEAR(holder.transform().up().y, std::sqrt(1 - fromCamera.y * fromCamera.y), 1e-4f) << "kept upright";
}

}  // namespace
}  // namespace nf::testing
