// The scene's bindings of combat feedback, through ShotFeedback on the mission
// controller: a bullet through an enemy's head shows the headshot pop-up for 1.5 s, and
// the shot that kills the last enemy flies in the slow-motion bullet view until it lands.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/mesh_generators.h"
#include "engine/render/mesh_renderer.h"
#include "enemies/ai_behaviour.h"
#include "framework/third_person_camera.h"
#include "match/shot_feedback.h"
#include "state/game_constants_local.h"
#include "tests/match/mission_fixture.h"

namespace nf::testing {
namespace {

class ShotFeedbackTest : public MissionFixture {
 protected:
  // Mission 1 running, with the feedback on the controller and the pop-up's template.
  void SetUp() override {
    Open(1);
    StartPlaying();
    feedback = &Object("/GameController").AddComponent<ShotFeedback>();
    feedback->player = &Object("/Player");
    GameObject& popUp = world().NewObject("Popup", world().templatesScene(), nullptr);
    game().headshotObject = &popUp;
    test.Step();
  }

  // A 0.3 m head on `enemy`, 1 m above its feet.
  void GiveHead(GameObject& enemy) {
    GameObject& head = world().CreateGameObject("Head", &enemy.transform());
    head.transform().SetLocalPosition({0, 1, 0});
    head.transform().SetLocalScale(Vector3(0.3f));
    MeshRenderer& renderer = head.AddComponent<MeshRenderer>();
    renderer.mesh = MeshRef{"Cube", BuiltinMesh("Cube")};
  }

  // A bullet of the player flying along +Z that struck `enemy` at `point`.
  static Hit BulletHit(GameObject& enemy, Vector3 point) {
    Hit hit;
    hit.Target = &enemy;
    hit.Position = point;
    hit.Normal = {0, 0, -1};
    return hit;
  }

  int PopUps() {
    int count = 0;
    Transform& canvas = Object("/UiCanvas").transform();
    for (int i = 0; i < canvas.childCount(); ++i) count += canvas.GetChild(i)->gameObject().name == "Popup";
    return count;
  }

  ShotFeedback* feedback = nullptr;
};

TEST_F(ShotFeedbackTest, AHeadHitShowsTheHeadshotPopUpForOneAndAHalfSeconds) {
  GameObject& wolf = Object("/levelManager/Level1/Wolf 1");
  wolf.transform().SetPosition({0, 0, 10});
  GiveHead(wolf);
  // Through the body, well below the head: no pop-up.
  feedback->OnBulletHit(BulletHit(wolf, {0, 0.4f, 9.8f}));
  EXPECT_EQ(PopUps(), 0);
  // Grazing the head's side, inside its margin.
  feedback->OnBulletHit(BulletHit(wolf, {0.2f, 1.0f, 9.8f}));
  EXPECT_EQ(PopUps(), 1);
  test.StepSeconds(1.4);
  EXPECT_EQ(PopUps(), 1);
  test.StepSeconds(0.15);
  EXPECT_EQ(PopUps(), 0) << "removed 1.5 s later";
}

TEST_F(ShotFeedbackTest, TheShotThatKillsTheLastEnemyFliesInSlowMotionUntilItLands) {
  auto& rig = Get<ThirdPersonCamera>("/CameraRig");
  rig.FarClipDistance = 125;
  AIBehaviour& last = Get<AIBehaviour>("/levelManager/Level1/Wolf 2");
  last.takeDamage = 60;
  last.currentHealth = 100;
  GameConstantsLocal::enemiesKilledCount = GameConstantsLocal::enemiesToBeKilled - 1;
  // A hit that leaves it standing flies at full speed.
  feedback->OnBulletHit(BulletHit(last.gameObject(), {0, 1, 0}));
  EXPECT_EQ(world().time().timeScale, 1);
  last.Takedamage();
  test.Step();
  ASSERT_FALSE(last.isDead);
  // The killing shot: slow motion and a short view from its launch.
  feedback->OnBulletHit(BulletHit(last.gameObject(), {0, 1, 0}));
  EXPECT_EQ(world().time().timeScale, 0.05f);
  EXPECT_EQ(rig.FarClipDistance, 5);
  EXPECT_TRUE(feedback->slowMotionRunning());
  test.StepSeconds(0.5);
  EXPECT_EQ(world().time().timeScale, 0.05f) << "still flying";
  // It lands: the last enemy dies, and the view is restored.
  last.Takedamage();
  test.Step(2);
  EXPECT_TRUE(last.isDead);
  EXPECT_EQ(world().time().timeScale, 1);
  EXPECT_EQ(rig.FarClipDistance, 125);
  EXPECT_FALSE(feedback->slowMotionRunning());
}

TEST_F(ShotFeedbackTest, AKillingShotOnAnEnemyThatIsNotTheLastFliesAtFullSpeed) {
  AIBehaviour& wolf = Get<AIBehaviour>("/levelManager/Level1/Wolf 1");
  wolf.takeDamage = 200;
  GameConstantsLocal::enemiesKilledCount = 0;
  feedback->OnBulletHit(BulletHit(wolf.gameObject(), {0, 1, 0}));
  EXPECT_EQ(world().time().timeScale, 1);
  EXPECT_FALSE(feedback->slowMotionRunning());
}

TEST_F(ShotFeedbackTest, AShotIsHeardByEnemiesWithinThirtyMetres) {
  AIBehaviour& near = Get<AIBehaviour>("/levelManager/Level1/Wolf 1");
  AIBehaviour& far = Get<AIBehaviour>("/levelManager/Level1/Wolf 2");
  near.transform().SetPosition({0, 0, 25});
  far.transform().SetPosition({0, 0, 40});
  feedback->OnShotFired({0, 1.6f, 0});
  EXPECT_TRUE(near.isAlerted);
  EXPECT_FALSE(far.isAlerted);
}

}  // namespace
}  // namespace nf::testing
