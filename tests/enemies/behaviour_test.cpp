// The frame step of an enemy: patrol loop, chase, shoot and their hand-overs, the dead
// step, and what one shot does to the player.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/type_registry.h"
#include "enemies/hit_reaction.h"
#include "tests/enemies/enemy_fixture.h"

namespace nf::testing {
namespace {

// Stands in for the player's hit relay: keeps every "OnHit" the player's object gets.
class HitRecorder final : public Behaviour {
 public:
  void OnHit(nf::Hit hit) { hits.push_back(hit); }
  std::vector<nf::Hit> hits;
};

// Within this namespace the plain name Behaviour means this fixture from here on, hiding the
// engine's component base class. HitRecorder derives from that base and so has to be declared
// above.
class Behaviour : public EnemyFixture {
 protected:
  Behaviour() {
    // Ties the string "OnHit" to the member function, so that a call made by that name finds the
    // recorder.
    world().types().Register<HitRecorder>("HitRecorder",
                                          [](TypeBuilder<HitRecorder>& t) { t.Method("OnHit", &HitRecorder::OnHit); });
    hits = &player->AddComponent<HitRecorder>();
  }
  // Points at a component that belongs to the player's object, so the fixture must not delete it.
  HitRecorder* hits = nullptr;
};

TEST_F(Behaviour, ReachingAWaypointMovesOnAndTheLastWrapsToTheFirst) {
  struct Case {
    int counter;
    Vector3 enemyAt;
    int expected;
  };
  const std::vector<Case> cases = {
      {0, {0, 0, 0}, 1},    // at waypoint 0: on to 1
      {2, {20, 0, 0}, 0},   // at the last waypoint: back to 0
      {1, {0, 0, 0}, 1},    // walking to 1, far from it: unchanged
      {2, {20, 0, 1.5f}, 0},  // 1.5 from it, within distanceToMoveNextPoint 2
  };
  // The waypoints lie 10 apart on the x axis, far more than the reach of 2, so an enemy can be at
  // only one of them at a time.
  std::vector<Ref<GameObject>> points;
  for (float x : {0.0f, 10.0f, 20.0f}) {
    GameObject& point = world().CreateGameObject("Waypoint");
    point.transform().SetPosition({x, 0, 0});
    points.emplace_back(&point);
  }
  for (const Case& c : cases) {
    AIBehaviour& enemy = AddEnemy(c.enemyAt);
    enemy.canPatrol = true;
    enemy.wayPoints = points;
    enemy.wayPointCounter = c.counter;
    enemy.distanceToMoveNextPoint = 2;
    // A single frame is enough for the counter to move, and it moves by one waypoint at most.
    Step();
    EXPECT_EQ(enemy.wayPointCounter, c.expected) << "counter " << c.counter;
    // Removes the enemy so that the next row begins without it.
    world().Destroy(enemy.gameObject());
  }
}

TEST_F(Behaviour, TheChaseStopDistanceDecidesBetweenChasingAndShooting) {
  struct Case {
    bool shooting;  // the mode the enemy is in
    float distance;
    bool chasesAfter;
    bool shootsAfter;
  };
  // At exactly 5 the enemy keeps whichever mode it is in, so a player standing on the limit does
  // not make it flip between the two. Only 4.99 starts the shooting and only 5.01 ends it.
  const std::vector<Case> cases = {
      {false, 4.99f, false, true},  // nearer: shooting starts within the same frame
      {false, 5.0f, true, false},   // equal: still chasing
      {false, 30.0f, true, false},
      {true, 5.0f, false, true},    // equal: still shooting
      {true, 4.0f, false, true},
      {true, 5.01f, true, false},   // farther: the chase resumes
  };
  for (const Case& c : cases) {
    AIBehaviour& enemy = AddEnemy({0, 0, 0}, 35, 5);
    // The two modes exclude each other, so a row sets both flags from the one value.
    enemy.chasePlayer = !c.shooting;
    enemy.canShoot = c.shooting;
    player->transform().SetPosition({0, 0, c.distance});
    Step();
    EXPECT_EQ(enemy.chasePlayer, c.chasesAfter) << (c.shooting ? "shooting" : "chasing") << " at " << c.distance;
    EXPECT_EQ(enemy.canShoot, c.shootsAfter) << (c.shooting ? "shooting" : "chasing") << " at " << c.distance;
    world().Destroy(enemy.gameObject());
  }
}

TEST_F(Behaviour, DistancesCountHeight) {
  AIBehaviour& enemy = AddEnemy({0, 0, 0}, 35, 5);
  enemy.chasePlayer = true;
  // Measured across the ground alone, 4 would be under the stop distance of 5 and the enemy would
  // start shooting.
  player->transform().SetPosition({0, 4, 4});  // 4 across, but 5.66 in three dimensions
  Step();
  EXPECT_TRUE(enemy.chasePlayer);
  EXPECT_FALSE(enemy.canShoot);
}

TEST_F(Behaviour, AShootingEnemyFacesThePlayerPitchIncluded) {
  AIBehaviour& enemy = AddEnemy({0, 0, 0}, 35, 5);
  enemy.chasePlayer = true;
  // The distance is the root of 18, about 4.24, which is under 5, so the enemy goes from chasing
  // to shooting in this one frame and turns as well. The direction (0, 3, 3) has the unit form (0,
  // 0.7071, 0.7071), so a turn about the vertical axis alone would leave forward.y at 0.
  player->transform().SetPosition({0, 3, 3});
  Step();
  ASSERT_TRUE(enemy.canShoot);
  Vector3 forward = enemy.transform().forward();
  EXPECT_NEAR(forward.y, 0.7071f, 1e-4f);
  EXPECT_NEAR(forward.z, 0.7071f, 1e-4f);
}

TEST_F(Behaviour, AChaseDoesNotEndWhenThePlayerGetsFarAway) {
  AIBehaviour& enemy = AddEnemy({0, 0, 0}, 35, 5);
  // The player is put at 500, 25 times this distance, and the chase must still hold.
  enemy.outOfRangeDistanse = 20;
  enemy.chasePlayer = true;
  player->transform().SetPosition({0, 0, 500});
  Step(3);
  EXPECT_TRUE(enemy.chasePlayer);
}

TEST_F(Behaviour, NoticingThePlayerEndsPatrollingForGood) {
  AIBehaviour& enemy = AddEnemy({0, 0, 0}, 35, 5);
  enemy.canPatrol = true;
  player->transform().SetPosition({0, 0, 50});
  Step();
  enemy.CheckPlayerRange();
  Step();
  EXPECT_FALSE(enemy.canPatrol);
  // At 50 the player is well beyond the stop distance of 5, so the chase has not yet become
  // shooting.
  EXPECT_TRUE(enemy.chasePlayer);
}

TEST_F(Behaviour, ADeadEnemyNeitherChasesNorShoots) {
  AIBehaviour& enemy = AddEnemy({0, 0, 0}, 35, 5);
  enemy.currentHealth = 0;
  Step();
  ASSERT_TRUE(enemy.isDead);
  enemy.CheckPlayerRange();
  // Forced on after death to show that the dead step itself clears the flag, rather than merely
  // never setting it.
  enemy.canShoot = true;
  Step();
  EXPECT_FALSE(enemy.chasePlayer);
  EXPECT_FALSE(enemy.canShoot);
}

TEST_F(Behaviour, AShotHitsThePlayerForTwentyAtHipHeightAndSpillsBlood) {
  // The template is kept in the templates scene, and Find further down has to return the spawned
  // copy instead of it for the height check to mean anything.
  GameObject& blood = world().NewObject("Blood", world().templatesScene(), nullptr);
  AIBehaviour& enemy = AddEnemy({0, 0, 0});
  enemy.blood = &blood;
  player->transform().SetPosition({3, 7, 4});
  Step();
  // Counted after the template and the enemy exist, so a difference of one is the blood copy
  // alone.
  size_t before = world().objectCount();
  enemy.Shoot();
  ASSERT_EQ(hits->hits.size(), 1u);
  const nf::Hit& hit = hits->hits.front();
  EXPECT_FLOAT_EQ(hit.Damage, 20);
  // The x and z are the player's, but the height is 1 although the player stands at 7.
  EXPECT_EQ(hit.Position, Vector3(3, 1, 4));
  EXPECT_EQ(hit.Attacker.get(), &enemy.gameObject());
  ASSERT_EQ(world().objectCount(), before + 1) << "one blood copy";
  GameObject* spilled = world().Find("Blood");
  ASSERT_NE(spilled, nullptr);
  // The blood, unlike the hit position, is placed relative to the player's own height: between 7.5
  // and 8.2 here.
  float raised = spilled->transform().position().y - 7;
  EXPECT_GE(raised, 0.5f);
  EXPECT_LE(raised, 1.2f);
  test.StepSeconds(2.1);
  EXPECT_EQ(world().objectCount(), before) << "the blood is gone after 2 seconds";
}

TEST_F(Behaviour, AShotAtAPlayerWithNoHealthLeftDoesNothing) {
  struct Case {
    float health;
    size_t hits;
  };
  // The limit for the player is zero, so 0.5 can still be hit, whereas an enemy already counts as
  // dead below 1. The second number serves both as the expected hits and as the expected blood
  // copies.
  for (const Case& c : std::vector<Case>{{0.0f, 0}, {0.5f, 1}}) {
    GameObject& blood = world().NewObject("Blood", world().templatesScene(), nullptr);
    AIBehaviour& enemy = AddEnemy({0, 0, 0});
    enemy.blood = &blood;
    // One recorder serves both rows, so hits from the row before must not be counted again.
    hits->hits.clear();
    playerHealth->Health = c.health;
    Step();
    size_t before = world().objectCount();
    enemy.Shoot();
    EXPECT_EQ(hits->hits.size(), c.hits) << "player health " << c.health;
    EXPECT_EQ(world().objectCount(), before + c.hits) << "player health " << c.health;
  }
}

}  // namespace
}  // namespace nf::testing

namespace nf::testing {
namespace {

// A hit on an enemy spurts blood where it struck and jolts its body back for a moment;
// its death throws a burst once.
TEST_F(Behaviour, AHitSpurtsBloodAndJoltsTheBodyWhichSettlesAndADeathBurstsOnce) {
  GameObject& blood = world().NewObject("Spurt", world().templatesScene(), nullptr);
  GameObject& burst = world().NewObject("Burst", world().templatesScene(), nullptr);
  AIBehaviour& enemy = AddEnemy({0, 0, 0});
  GameObject& body = world().CreateGameObject("Body", &enemy.transform());
  HitReaction& reaction = enemy.gameObject().AddComponent<HitReaction>();
  reaction.body = &body;
  reaction.blood = &blood;
  reaction.deathBurst = &burst;
  Step();
  nf::Hit hit;
  hit.Position = {0, 1, -0.3f};
  hit.Normal = {0, 0, -1};
  reaction.OnHit(hit);
  Step();
  ASSERT_NE(world().Find("Spurt"), nullptr);
  EXPECT_NEAR(world().Find("Spurt")->transform().position().y, 1, 1e-5f);
  EXPECT_GT(reaction.flinch(), 5) << "the body tilts back";
  // The remainder folds the angle into -180 to 180, so a backward tilt reported as 350 degrees
  // reads -10 and the comparison works.
  EXPECT_LT(std::remainder(EulerAngles(body.transform().localRotation()).x, 360.0f), -5);
  test.StepSeconds(0.3);
  EXPECT_EQ(reaction.flinch(), 0);
  EXPECT_NEAR(std::remainder(EulerAngles(body.transform().localRotation()).x, 360.0f), 0, 1e-3f) << "settled";
  enemy.currentHealth = 0;
  // The enemy notices its death in one frame; the second gives the reaction time to respond to it
  // whichever of the two components updates first.
  Step(2);
  ASSERT_TRUE(enemy.isDead);
  EXPECT_NE(world().Find("Burst"), nullptr);
  // Taken once the burst is out. Three more frames with the enemy still dead must leave the count
  // unchanged, so a burst per frame would show up here.
  const size_t objects = world().objectCount();
  Step(3);
  EXPECT_EQ(world().objectCount(), objects) << "one burst";
}

// A copy of a living enemy answers to its own death, not to the original's.
TEST_F(Behaviour, ACopyOfAnEnemyBurstsAtItsOwnDeath) {
  GameObject& burst = world().NewObject("Burst", world().templatesScene(), nullptr);
  AIBehaviour& original = AddEnemy({0, 0, 0});
  original.gameObject().AddComponent<HitReaction>().deathBurst = &burst;
  Step();
  // Copied after a frame has run, when the original has already been through its first update.
  // Anything the reaction then holds about its own enemy must point to the copy's enemy, not the
  // original's. The 5 units between them tell whose burst appeared.
  AIBehaviour& copy = world().Instantiate(original, {5, 0, 0}, IdentityRotation());
  Step();
  copy.currentHealth = 0;
  Step(2);
  ASSERT_TRUE(copy.isDead);
  ASSERT_FALSE(original.isDead);
  ASSERT_NE(world().Find("Burst"), nullptr);
  EXPECT_NEAR(world().Find("Burst")->transform().position().x, 5, 1e-4f) << "the copy's burst, where the copy fell";
}

}  // namespace
}  // namespace nf::testing
