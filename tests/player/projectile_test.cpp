#include "player/projectile.h"

#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "tests/player/player_fixture.h"

namespace nf::testing {
namespace {

class ProjectileTest : public PlayerWorldTest {
 protected:
  Projectile& Launch(float distance, float speed, GameObject* target) {
    GameObject& object = world().CreateGameObject("Projectile");
    Projectile& projectile = object.AddComponent<Projectile>();
    projectile.Distance = distance;
    projectile.Speed = speed;
    projectile.Direction = {0, 0, 1};
    projectile.Target = target;
    projectile.Hit.Damage = 7;
    return projectile;
  }
  GameObject& Enemy(const char* tag) {
    GameObject& enemy = world().CreateGameObject("Wolf");
    enemy.tag = tag;
    recorder = &enemy.AddComponent<IntakeRecorder>();
    return enemy;
  }
  IntakeRecorder* recorder = nullptr;
};

TEST_F(ProjectileTest, DeliversOnlyOnceItHasFlownItsDistance) {
  struct Case {
    float distance, speed, timeScale;
    int framesBefore;  // frames that must pass without delivery
  };
  for (const Case& c : {Case{0.05f, 10, 1, 0}, Case{5, 60, 1, 4}, Case{5, 60, 0.5f, 9}}) {
    SCOPED_TRACE(c.framesBefore);
    world().time().timeScale = c.timeScale;
    GameObject& enemy = Enemy("Enemy");
    Ref<GameObject> projectile = &Launch(c.distance, c.speed, &enemy).gameObject();
    Step(c.framesBefore);
    EXPECT_TRUE(recorder->events.empty());
    EXPECT_TRUE(projectile);
    Step();
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"Takedamage", "OnHit"}));
    EXPECT_FALSE(projectile);
  }
}

TEST_F(ProjectileTest, MovesAlongItsDirectionInScaledTime) {
  Projectile& projectile = Launch(100, 6, nullptr);
  Step(10);
  EXPECT_NEAR(projectile.transform().position().z, 1.0f, 1e-4f);
}

TEST_F(ProjectileTest, TwoProjectilesOnOneEnemyInOneFrameDeliverTwice) {
  GameObject& enemy = Enemy("Enemy");
  Launch(0.05f, 10, &enemy);
  Launch(0.05f, 10, &enemy);
  Step();
  EXPECT_EQ(recorder->events, (std::vector<std::string>{"Takedamage", "OnHit", "Takedamage", "OnHit"}));
}

TEST_F(ProjectileTest, AnUntaggedBodyGetsTheHitButNoIntake) {
  GameObject& body = Enemy("Untagged");
  Launch(0.05f, 10, &body);
  Step();
  EXPECT_EQ(recorder->events, (std::vector<std::string>{"OnHit"}));
}

TEST_F(ProjectileTest, ARemovedTargetGetsNothingAndTheProjectileStillGoes) {
  GameObject& enemy = Enemy("Enemy");
  Ref<GameObject> projectile = &Launch(1, 10, &enemy).gameObject();
  Step(2);
  world().Destroy(enemy);
  Step(10);
  EXPECT_FALSE(projectile);
}

TEST_F(ProjectileTest, AProjectileWithoutTargetDisappearsWithoutEffect) {
  GameObject& bystander = Enemy("Enemy");
  Ref<GameObject> projectile = &Launch(1.5f, 60, nullptr).gameObject();
  Step(1);
  EXPECT_TRUE(world().FindObjectOfType<Projectile>());
  Step(1);
  EXPECT_FALSE(projectile);
  EXPECT_TRUE(bystander.GetComponent<IntakeRecorder>()->events.empty());
}

TEST_F(ProjectileTest, AnEnemyWithoutIntakeIsAnErrorLineAndStillGetsTheHit) {
  GameObject& enemy = world().CreateGameObject("Statue");
  enemy.tag = "Enemy";
  HitRecorder& hits = enemy.AddComponent<HitRecorder>();
  Launch(0.05f, 10, &enemy);
  Step();
  EXPECT_EQ(hits.hits.size(), 1u);
  EXPECT_TRUE(test_.log().Contains("has no enemy damage intake"));
}

}  // namespace
}  // namespace nf::testing
