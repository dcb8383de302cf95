/*
 * Checks how a mission is prepared: the countdown's text form, the table of level rows, and the
 * scene as it stands after loading and after the intro. The first two are tested as plain
 * functions without a world. The others open missions through the fixture, which sets the level
 * number, loads the scene and steps one frame, and then compare the labels, health, kill target
 * and camera with the row. After opening, the clock stands at zero scale behind the objective
 * panel until its OK button starts the intro flight.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "framework/ai_aim.h"
#include "framework/crosshair.h"
#include "framework/third_person_camera.h"
#include "match/countdown_format.h"
#include "match/level_table.h"
#include "player/character_health.h"
#include "state/game_constants_local.h"
#include "tests/match/mission_fixture.h"

namespace nf::testing {
namespace {

struct LabelCase {
  float timeLeft;
  const char* label;
};

// Splitting 59.6 first would give 0 minutes and 59.6 seconds, which rounds to "00:60"; rounding
// first gives 60 and so "01:00". A half goes up, as 59.5 shows, and minutes may take three digits,
// as 6000 seconds do.
TEST(CountdownFormat, RoundsToWholeSecondsBeforeSplittingSoNoLabelShowsSixty) {
  const LabelCase cases[] = {{59.6f, "01:00"},   {59.5f, "01:00"},   {59.4f, "00:59"}, {60.2f, "01:00"},
                             {119.6f, "02:00"},  {119.4f, "01:59"},  {179.99f, "03:00"}, {0.4f, "00:00"},
                             {0.6f, "00:01"},    {190, "03:10"},     {530, "08:50"},   {120, "02:00"},
                             {0, "00:00"},       {9.5f, "00:10"},    {6000, "100:00"}};
  for (const LabelCase& c : cases) {
    const CountdownParts parts = SplitCountdown(c.timeLeft);
    EXPECT_EQ(FormatCountdown(parts.mins, parts.seconds), c.label) << c.timeLeft;
  }
}

// Valid levels run from 1 to 30, and a number outside gives a result that tests false, so callers
// have to check before they dereference. Rewards do not simply rise with the level: row 20 pays
// 2550 and row 21 pays 300.
TEST(LevelTable, HasThirtyRowsAndNothingOutside) {
  EXPECT_FALSE(FindLevelRow(0));
  EXPECT_FALSE(FindLevelRow(31));
  EXPECT_EQ(FindLevelRow(20)->reward, 2550);
  EXPECT_EQ(FindLevelRow(21)->reward, 300);
  EXPECT_EQ(FindLevelRow(30)->playerHealth, 800);
  EXPECT_EQ(FindLevelRow(17)->objective, "");
}

using LevelSetup = MissionFixture;

struct SetupCase {
  int levelNo;
  const char* label;
  float health;
  int killTarget;  // the level's enemies and the one outside the holders
  const char* objective;
};

TEST_F(LevelSetup, AppliesTheLevelRowAndCountsTheActiveEnemies) {
  const SetupCase cases[] = {
      {1, "03:10", 500, 3, "Clear the fort gate and kill the Wolfs with Your Gun."},
      {2, "02:00", 600, 2, "Follow the path to reach witches nest and kill witches and wolf."},
      {13, "08:50", 700, 1, ""},
  };
  for (const SetupCase& c : cases) {
    // Names the level in a failure message, since the same checks run for each row.
    SCOPED_TRACE(c.levelNo);
    Open(c.levelNo);
    EXPECT_EQ(Get<Text>("/UiCanvas/TimeText").text, c.label);
    EXPECT_EQ(Get<Text>("/UiCanvas/objectivePanel/missionNo").text, "Mission  " + std::to_string(c.levelNo));
    EXPECT_EQ(Get<Text>("/UiCanvas/objectivePanel/missionStatementTyper").text, c.objective);
    EXPECT_EQ(Get<Text>("/UiCanvas/pausePanel/missionStatementPaused").text, std::string("Objective\n") + c.objective);
    const auto& health = Get<CharacterHealth>("/Player");
    EXPECT_EQ(health.Health, c.health);
    // The row's health sets the maximum along with the current value, so the player starts with a
    // full bar.
    EXPECT_EQ(health.MaxHealth, c.health);
    EXPECT_EQ(GameConstantsLocal::enemiesToBeKilled, c.killTarget);
    EXPECT_TRUE(Object("/UiCanvas/objectivePanel").activeSelf());
    EXPECT_FALSE(Get<Crosshair>("/CameraRig").enabled());
    // The mission waits behind the objective panel with the clock stopped, so the countdown still
    // shows the full time.
    EXPECT_EQ(world().time().timeScale, 0);
    EXPECT_FALSE(game().isEnd);
  }
}

TEST_F(LevelSetup, PlacesThePlayerAtTheSpawnPointAndPausesTheMenuMusic) {
  Open(2);
  EXPECT_EQ(Object("/Player").transform().position(), Vector3(-3, 0, 7));
  EXPECT_NEAR(Get<ThirdPersonCamera>("/CameraRig").Horizontal, 200, 1e-3);
  EXPECT_TRUE(Object("/levelManager/Level2").activeSelf());
  EXPECT_FALSE(Object("/levelManager/Level1").activeSelf());
  // activeSelf is the object's own flag, whatever its parent's. The level's path is already chosen
  // here, while its inactive parent keeps it from running until the intro.
  EXPECT_TRUE(Object("/cameraPathManager/Path2").activeSelf());
  EXPECT_FALSE(Object("/cameraPathManager").activeSelf());
  EXPECT_FALSE(game().menuSound->isPlaying());
  EXPECT_EQ(world().time().targetFrameRate, 60);
}

TEST_F(LevelSetup, TheIntroLimitsTheViewAndItsEndHandsOverTheControls) {
  Open(1);
  Get<Button>("/UiCanvas/objectivePanel/OK").Click();
  // During the flight the player's camera is cut down to a far clip of 1 and the map is scaled to
  // zero; the hand-over is expected to bring the distance back to 125.
  EXPECT_EQ(Get<ThirdPersonCamera>("/CameraRig").FarClipDistance, 1);
  EXPECT_EQ(Object("/UiCanvas/mapAssets").transform().localScale(), Vector3(0));
  EXPECT_TRUE(Object("/cameraPathManager").activeSelf());
  EXPECT_TRUE(Object("/UiCanvas/videoPanel").activeSelf());
  EXPECT_FALSE(Object("/UiCanvas/controlsPanel").activeSelf());
  EXPECT_EQ(world().time().timeScale, 1);
  // Path 1 flies for 2 seconds; the hand-over comes half a second after.
  test.StepSeconds(2.4);
  EXPECT_TRUE(Object("/UiCanvas/videoPanel").activeSelf());
  // The hand-over is due at 2 + 0.5 = 2.5 s: 2.4 s is just before it, and 2.6 s just after.
  test.StepSeconds(0.2);
  EXPECT_FALSE(Object("/UiCanvas/videoPanel").activeSelf());
  EXPECT_EQ(Get<ThirdPersonCamera>("/CameraRig").FarClipDistance, 125);
  EXPECT_TRUE(Get<Crosshair>("/CameraRig").enabled());
  EXPECT_FALSE(Get<AIAim>("/Player").enabled());
  EXPECT_FALSE(Object("/cameraPathManager").activeSelf());
}
}  // namespace
}  // namespace nf::testing
