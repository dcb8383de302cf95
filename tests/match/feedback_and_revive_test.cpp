/*
 * Checks what the player sees and hears when under attack, during a slow-motion bullet and around
 * a failed mission, up to the revive offer. Each test opens a mission through the fixture, calls
 * the game object or sets the shared static state, then steps the simulated clock and reads the
 * scene objects back. Open has to come first because the lookups need a loaded scene, and all
 * tests but the offer's call StartPlaying to get past the intro. Several delays are checked from
 * both sides, just before and just after they run out.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "state/game_constants_local.h"
#include "engine/ui/rect_transform.h"
#include "framework/crosshair.h"
#include "framework/third_person_camera.h"
#include "framework/third_person_controller.h"
#include "player/character_health.h"
#include "tests/match/mission_fixture.h"

namespace nf::testing {
namespace {

using CombatFeedback = MissionFixture;
using Revive = MissionFixture;

// Angles equal modulo 360 degrees.
void ExpectSameAngle(float actual, float expected) {
  // The remainder lies between -180 and 180, so a full turn drops out: 270 against -90 differs by
  // 360, which becomes 0. A plain subtraction would fail on that pair.
  const float difference = std::remainder(actual - expected, 360.0f);
  EXPECT_NEAR(difference, 0, 0.05f) << actual << " vs " << expected;
}

TEST_F(CombatFeedback, TheArrowTurnsAgainstTheAttackersBearing) {
  const struct {
    Vector3 attacker;  // the player stands at the origin looking along +Z
    // The rotation is the negated bearing: an attacker at +X stands 90 degrees to the right, so
    // the arrow turns to -90. For the one behind, 180 and -180 are equally right, which is why the
    // check compares modulo a full turn.
    float rotation;
  } cases[] = {{{0, 0, 5}, 0}, {{0, 0, -5}, 180}, {{5, 0, 0}, -90}, {{-5, 0, 0}, 90}};
  Open(1);
  StartPlaying();
  Object("/Player").transform().SetPosition(Vector3(0));
  Get<ThirdPersonCamera>("/CameraRig").Horizontal = 0;  // the rig turns the view to it in its late step
  test.Step();
  GameObject& attacker = world().CreateGameObject("Attacker");
  for (const auto& c : cases) {
    attacker.transform().SetPosition(c.attacker);
    // The same attacker object is moved and reported again for each case, so a case also shows
    // that the arrow leaves the previous direction.
    game().SetEnemyDisplayIndicator(attacker);
    test.Step();
    ExpectSameAngle(Get<RectTransform>("/UiCanvas/indicatorRotate").rotation, c.rotation);
  }
}

TEST_F(CombatFeedback, TheArrowStaysOpaqueThenFadesOverOneSecond) {
  Open(1);
  StartPlaying();
  GameObject& attacker = world().CreateGameObject("Attacker");
  game().SetEnemyDisplayIndicator(attacker);
  auto& image = Get<Image>("/UiCanvas/indicatorRotate");
  test.StepSeconds(0.5);
  EXPECT_GE(image.color.a, 1 - 1e-3f);
  test.StepSeconds(0.5);
  // The arrow holds for the first half second and then fades for one second, so at 1.0 s it is
  // halfway through the fade, at alpha 0.5.
  EXPECT_NEAR(image.color.a, 0.5f, 0.02f);
  // Paused, the fade stands still.
  game().OnClickPause();
  test.StepSeconds(1);
  EXPECT_NEAR(image.color.a, 0.5f, 0.02f);
  game().OnClickResume();
  // Only unpaused time counts: 0.5 + 0.5 + 0.55 = 1.55 s, just past the end of the fade at 1.5 s.
  test.StepSeconds(0.55);
  EXPECT_LE(image.color.a, 0);
}

TEST_F(CombatFeedback, TheBulletViewSavesAndRestoresTheFarClip) {
  Open(1);
  StartPlaying();
  auto& camera = Get<ThirdPersonCamera>("/CameraRig");
  camera.FarClipDistance = 300;
  // The list is replaced by one known panel, whose state can then be followed through the hiding
  // and the return.
  game().disableObjects = {&Object("/UiCanvas/controlsPanel")};
  Get<ThirdPersonController>("/Player").FireInput = true;
  game().DisableObjectOnSlowMotionBullet();
  EXPECT_EQ(camera.FarClipDistance, 5);
  EXPECT_EQ(game().slowMotionFarValue, 300);
  EXPECT_EQ(world().time().timeScale, 0.05f);
  EXPECT_FALSE(Get<ThirdPersonController>("/Player").FireInput);
  EXPECT_FALSE(Get<Crosshair>("/CameraRig").enabled());
  EXPECT_FALSE(Object("/UiCanvas/controlsPanel").activeSelf());
  game().EnableObjectOnSlowMotionBullet();
  EXPECT_EQ(camera.FarClipDistance, 300);
  EXPECT_EQ(world().time().timeScale, 1);
  // The far clip and the time scale return at once, but the crosshair is still off here and is
  // expected back within the next 0.15 s.
  EXPECT_FALSE(Get<Crosshair>("/CameraRig").enabled());
  test.StepSeconds(0.15);
  EXPECT_TRUE(Get<Crosshair>("/CameraRig").enabled());
  EXPECT_TRUE(Object("/UiCanvas/controlsPanel").activeSelf());
  // Two starts in a row keep the shortened distance as the one to restore.
  game().DisableObjectOnSlowMotionBullet();
  game().DisableObjectOnSlowMotionBullet();
  // The first call saves 300 and sets 5; the second finds 5 on the camera and saves that.
  EXPECT_EQ(game().slowMotionFarValue, 5);
}

TEST_F(CombatFeedback, HorrorEffectsStopWithTheMission) {
  Open(1);
  StartPlaying();
  auto& horror = Get<AudioSource>("/Sounds/Horror");
  // The sound has to be running in a live mission first, or the silence checked at the end would
  // prove nothing.
  test.StepSeconds(3.1);
  EXPECT_TRUE(horror.isPlaying());
  GameConstantsLocal::enemiesKilledCount = GameConstantsLocal::enemiesToBeKilled;
  test.Step();
  // Stopped by hand, so that a playing source after the wait could only mean that the effects had
  // started it again.
  horror.Stop();
  test.StepSeconds(16);
  EXPECT_FALSE(horror.isPlaying());
}

TEST_F(Revive, AWatchedVideoRefillsHealthAndKeepsTheCountdown) {
  Open(1);
  StartPlaying();
  test.Step(5);
  auto& health = Get<CharacterHealth>("/Player");
  // A value below the 500 that mission 1 grants, so that the refill is visible.
  health.Health = 100;
  // Puts the clock in the stopped state that the reward has to undo.
  world().time().timeScale = 0;
  const float timeLeft = game().timeCount;
  game().OnClickReviveButton();
  game().GiveRewardedVideoReward();
  EXPECT_EQ(health.Health, 500);
  EXPECT_EQ(game().timeCount, timeLeft);
  EXPECT_EQ(world().time().timeScale, 1);
  EXPECT_FALSE(GameConstantsLocal::PlayerKilled);
}

TEST_F(Revive, RepeatedNotAvailableReportsShowOneNoticeForFiveSeconds) {
  Open(1);
  StartPlaying();
  GameObject& notice = Object("/UiCanvas/reviveStatement");
  game().VideoNotAvailable();
  EXPECT_FALSE(notice.activeSelf()) << "no request, no notice";
  game().OnClickReviveButton();
  // The first report starts the five seconds. Four frames and 4.8 s make about 4.87 s, with the
  // notice still up; 0.2 s more make about 5.07 s, and it is gone.
  for (int frame = 0; frame < 4; ++frame) {
    game().VideoNotAvailable();
    test.Step();
  }
  EXPECT_TRUE(notice.activeSelf());
  EXPECT_FALSE(game().videoCheck);
  test.StepSeconds(4.8);
  EXPECT_TRUE(notice.activeSelf());
  test.StepSeconds(0.2);
  EXPECT_FALSE(notice.activeSelf());
}

TEST_F(Revive, ASkippedVideoShowsTheFailedPanelAtOnce) {
  Open(1);
  StartPlaying();
  Get<AudioSource>("/Sounds/Music").Play();
  game().ShowFailedPanel();
  EXPECT_TRUE(Object("/UiCanvas/levelFailedPanel").activeSelf());
  EXPECT_EQ(world().time().timeScale, 0);
  EXPECT_FALSE(Get<AudioSource>("/Sounds/Music").isPlaying());
  EXPECT_TRUE(Get<AudioSource>("/Sounds/Failed").isPlaying());
  // Showing the panel directly does not itself mark the mission as ended.
  EXPECT_FALSE(game().isEnd);
}

TEST_F(Revive, TheOfferShowsWhyItCame) {
  const struct {
    float timeLeft;
    bool timeAnim;
  } cases[] = {{20, false}, {0, true}};
  for (const auto& c : cases) {
    Open(1);
    game().timeCount = c.timeLeft;
    game().ShowRevivePanel();
    EXPECT_EQ(Object("/UiCanvas/revivePanel/reviveTimeAnim").activeSelf(), c.timeAnim);
    EXPECT_EQ(Object("/UiCanvas/revivePanel/reviveLifeAnim").activeSelf(), !c.timeAnim);
    EXPECT_TRUE(Object("/UiCanvas/revivePanel").activeSelf());
    EXPECT_EQ(Get<Text>("/UiCanvas/reviveStatement").text, "Watch video to Revive for free.");
    // When the offer's animation completes, the failed panel follows at once only in the case
    // where the time ran out.
    game().OnCompleteReviveAnim();
    EXPECT_EQ(Object("/UiCanvas/levelFailedPanel").activeSelf(), c.timeAnim);
  }
}

TEST_F(Revive, ThePlayersDeathShowsTheFailedPanelThreeSecondsLater) {
  Open(1);
  StartPlaying();
  Get<AudioSource>("/Sounds/Music").Play();
  GameConstantsLocal::PlayerKilled = true;
  // One frame lets the game notice the flag and start its delay. The checks then fall at about 2.9
  // s and 3.1 s, on either side of the three seconds.
  test.Step();
  test.StepSeconds(2.9);
  EXPECT_FALSE(Object("/UiCanvas/levelFailedPanel").activeSelf());
  test.StepSeconds(0.2);
  EXPECT_TRUE(Object("/UiCanvas/levelFailedPanel").activeSelf());
  EXPECT_EQ(world().time().timeScale, 0);
  EXPECT_FALSE(Get<AudioSource>("/Sounds/Music").isPlaying());
}

}  // namespace
}  // namespace nf::testing
