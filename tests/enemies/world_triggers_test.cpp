// The world triggers and the sense volume, driven by the physics system's trigger
// events: things with colliders walk in and out of volumes between frames.
#include <gtest/gtest.h>

#include <vector>

#include "enemies/activate_effects.h"
#include "enemies/ai_sense.h"
#include "enemies/force_to_acessible_volume.h"
#include "enemies/load_scene.h"
#include "enemies/v_destroy_self.h"
#include "engine/core/scene_manager.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/sphere_collider.h"
#include "tests/enemies/enemy_fixture.h"

namespace nf::testing {
namespace {

constexpr Vector3 kFarAway{0, 0, -100};

class WorldTriggers : public EnemyFixture {
 protected:
  WorldTriggers() {
    world().AddSystem(std::make_unique<PhysicsSystem>());
    player->transform().SetPosition(kFarAway);
    AddMovingSphere(*player);
  }

  // A 4 m trigger cube at `position`, made once the returned object is activated.
  GameObject& AddVolume(Vector3 position, int layer = 0) {
    GameObject& volume = world().CreateGameObject("Volume");
    volume.SetActive(false);
    volume.layer = layer;
    volume.transform().SetPosition(position);
    BoxCollider& box = volume.AddComponent<BoxCollider>();
    box.size = Vector3(4);
    box.isTrigger = true;
    return volume;
  }

  // Something moved by code that is not the player.
  GameObject& AddWalker(Vector3 position) {
    GameObject& walker = world().CreateGameObject("Walker");
    walker.transform().SetPosition(position);
    AddMovingSphere(walker);
    return walker;
  }

  // Colliders read their shape and flags when they are made (enabled): set them first.
  static SphereCollider& AddMovingSphere(GameObject& object, float radius = 0.5f, bool trigger = false) {
    SphereCollider& sphere = object.AddComponent<SphereCollider>();
    sphere.SetEnabled(false);
    sphere.radius = radius;
    sphere.isTrigger = trigger;
    sphere.moving = !trigger;
    sphere.SetEnabled(true);
    return sphere;
  }

  // Enough frames for at least two fixed steps, so enters and exits are delivered.
  void Settle() { Step(4); }
};

TEST_F(WorldTriggers, LoadSceneLoadsItsLevelWhenAnythingEnters) {
  test.assets().Write("scenes/target.json", R"({"name": "Target", "objects": [{"name": "Arrived"}]})");
  world().sceneManager().SetBuildList({"scenes/target.json", "scenes/target.json", "scenes/target.json"});
  GameObject& volume = AddVolume({0, 0, 0});
  volume.AddComponent<LoadScene>().level = 2;
  volume.SetActive(true);
  GameObject& walker = AddWalker(kFarAway);
  Settle();
  EXPECT_FALSE(test.log().Contains("Loading Level"));
  walker.transform().SetPosition({0, 0, 0});
  Settle();
  EXPECT_TRUE(test.log().Contains("Loading Level"));
  EXPECT_EQ(world().sceneManager().GetActiveScene().buildIndex, 2);
  EXPECT_NE(world().Find("Arrived"), nullptr);
}

TEST_F(WorldTriggers, DestroySelfGoesAfterItsDelayOrAtOnceWhenThePlayerTouchesIt) {
  enum class Toucher { Nobody, Player, Other };
  struct Case {
    Toucher toucher;
    bool goneAtOneAndAHalfSeconds;
  };
  for (const Case& c : std::vector<Case>{{Toucher::Nobody, false}, {Toucher::Player, true}, {Toucher::Other, false}}) {
    GameObject& volume = AddVolume({0, 0, 0});
    volume.AddComponent<vDestroySelf>().delay = 3;
    volume.SetActive(true);
    GameObject& walker = AddWalker(kFarAway);
    Ref<GameObject> self = &volume;
    test.StepSeconds(1.0);
    if (c.toucher == Toucher::Player) player->transform().SetPosition({0, 0, 0});
    if (c.toucher == Toucher::Other) walker.transform().SetPosition({0, 0, 0});
    test.StepSeconds(0.5);
    EXPECT_EQ(!self, c.goneAtOneAndAHalfSeconds) << "case " << static_cast<int>(c.toucher);
    test.StepSeconds(1.4);
    EXPECT_EQ(!self, c.goneAtOneAndAHalfSeconds) << "just before 3 s, case " << static_cast<int>(c.toucher);
    test.StepSeconds(0.2);
    EXPECT_FALSE(self) << "after 3 s, case " << static_cast<int>(c.toucher);
    player->transform().SetPosition(kFarAway);
    world().Destroy(walker);
    Settle();
  }
}

TEST_F(WorldTriggers, ActivateEffectsPlaysForThePlayerAndStopsWhenAnythingLeaves) {
  GameObject& volume = AddVolume({0, 0, 0});
  ParticleSystem& effect = volume.AddComponent<ParticleSystem>();
  effect.playOnAwake = false;
  volume.AddComponent<ActivateEffects>().particleEffect = &effect;
  volume.SetActive(true);
  GameObject& walker = AddWalker(kFarAway);
  Settle();

  walker.transform().SetPosition({0, 0, 0});
  Settle();
  EXPECT_FALSE(effect.isPlaying()) << "only the player starts it";

  player->transform().SetPosition({0.5f, 0, 0});
  Settle();
  EXPECT_TRUE(effect.isPlaying());

  walker.transform().SetPosition(kFarAway);
  Settle();
  EXPECT_FALSE(effect.isPlaying()) << "someone else leaving stops it while the player stays";
}

TEST_F(WorldTriggers, WalkingIntoOrOutOfASenseVolumeStartsTheChase) {
  // A stop distance of 0 keeps it chasing, never shooting, while we watch the flag.
  AIBehaviour& enemy = AddEnemy({0, 0, 0}, 35, 0);
  GameObject& sense = world().CreateGameObject("Sense", &enemy.transform());
  AddMovingSphere(sense, 5, true);
  sense.AddComponent<AISense>();
  // The player's collider sits on a child, as the character's body does.
  player->GetComponent<SphereCollider>()->SetEnabled(false);
  GameObject& body = world().CreateGameObject("Body", &player->transform());
  AddMovingSphere(body);
  Settle();
  EXPECT_FALSE(enemy.chasePlayer);

  player->transform().SetPosition({0, 0, 3});
  Settle();
  EXPECT_TRUE(enemy.chasePlayer) << "walking in";

  enemy.chasePlayer = false;
  player->transform().SetPosition({0, 0, 30});
  Settle();
  EXPECT_TRUE(enemy.chasePlayer) << "walking out";
}

TEST_F(WorldTriggers, OnlyThePlayersOwnHierarchyIsSensed) {
  AIBehaviour& enemy = AddEnemy({0, 0, 0});
  GameObject& sense = world().CreateGameObject("Sense", &enemy.transform());
  AddMovingSphere(sense, 5, true);
  sense.AddComponent<AISense>();
  // Tagged "Player" itself, but its root is not.
  GameObject& carrier = world().CreateGameObject("Carrier");
  GameObject& decoy = world().CreateGameObject("Decoy", &carrier.transform());
  decoy.tag = "Player";
  AddMovingSphere(decoy);
  carrier.transform().SetPosition({0, 0, 3});
  Settle();
  EXPECT_FALSE(enemy.chasePlayer);
}

TEST_F(WorldTriggers, ADeadBodyNoLongerStopsShots) {
  AIBehaviour& enemy = AddEnemy({0, 0, 10});
  enemy.gameObject().AddComponent<BoxCollider>();
  Settle();
  auto shot = [&] { return Physics::Raycast(world(), {0, 0, 0}, {0, 0, 1}, 50); };
  ASSERT_TRUE(shot().has_value());
  enemy.currentHealth = 0;
  Step();
  EXPECT_TRUE(shot().has_value()) << "the body stops shots until the next frame step";
  Step();
  EXPECT_FALSE(shot().has_value());
}

class AccessibleVolume : public WorldTriggers {
 protected:
  static constexpr int kRegionLayer = 8;
  static constexpr double kStep = 0.021;  // one frame, one fixed step of 0.02 s

  // A weightless 2 kg ball kept in the region of layer 8. Bodies read their mass and
  // gravity when they are made, so the ball is built inactive.
  ForceToAcessibleVolume& AddBall(Vector3 position) {
    GameObject& ball = world().CreateGameObject("Ball");
    ball.SetActive(false);
    ball.transform().SetPosition(position);
    AddMovingSphere(ball, 0.25f);
    Rigidbody& body = ball.AddComponent<Rigidbody>();
    body.mass = 2;
    body.useGravity = false;
    ForceToAcessibleVolume& keeper = ball.AddComponent<ForceToAcessibleVolume>();
    keeper.maxForce = 50;
    keeper.distanceExponent = 2;
    keeper.accesibleVolumeLayer = kRegionLayer;
    ball.SetActive(true);
    return keeper;
  }
};

TEST_F(AccessibleVolume, ThePushGrowsWithTheSquareOfTheDistanceUpToItsCap) {
  struct Case {
    float distance;
    float push;
  };
  for (const Case& c : std::vector<Case>{{3, 9}, {10, 50}}) {
    ForceToAcessibleVolume& keeper = AddBall({100, 0, 0});
    test.Step(1, kStep);
    keeper.outsideVolume = true;
    keeper.lastContanctPosition = Vector3(100 - c.distance, 0, 0);
    keeper.lastContactNormal = Vector3(1, 0, 0);  // the ray back finds no volume of the layer
    test.Step(1, kStep);
    Rigidbody& body = *keeper.GetComponent<Rigidbody>();
    // Velocity gained in one 0.02 s step of force F on 2 kg: F × 0.02 / 2, toward the contact point.
    EXPECT_NEAR(body.velocity().x, -c.push * 0.01f, 1e-4f) << "at " << c.distance;
    EXPECT_NEAR(body.velocity().y, 0, 1e-5f);
    world().Destroy(keeper.gameObject());
    test.Step(1, kStep);
  }
}

TEST_F(AccessibleVolume, LeavingTheRegionStartsThePushAndOverlappingItAgainEndsIt) {
  AddVolume({0, 0, 0}, kRegionLayer).SetActive(true);
  ForceToAcessibleVolume& keeper = AddBall({0, 0, 0});
  Rigidbody& body = *keeper.GetComponent<Rigidbody>();
  Settle();
  EXPECT_FALSE(keeper.outsideVolume);
  body.SetVelocity({0, 0, 20});
  for (int frame = 0; frame < 30 && !keeper.outsideVolume; ++frame) Step();
  ASSERT_TRUE(keeper.outsideVolume);
  EXPECT_NEAR(keeper.lastContactNormal.z, 1, 1e-3f) << "the direction it was moving out in";
  // Pushed back, it slows, turns and comes home.
  for (int frame = 0; frame < 600 && keeper.outsideVolume; ++frame) Step();
  EXPECT_FALSE(keeper.outsideVolume);
  EXPECT_LT(keeper.transform().position().z, 2.5f);
}

}  // namespace
}  // namespace nf::testing
