/*
 * Drives a mission through its countdown, pause and end, and checks what is paid and unlocked. The
 * tests write the kill count, the death flag or the time left directly, and the next frame's
 * update decides the outcome from them. A clear then runs a delayed sequence that ends in the
 * panel, the reward and the unlock, so the tests step past it before they read the saved profile.
 * Missions are opened again inside the loops, while the profile stays the same for the whole test.
 */
#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "state/game_constants_local.h"
#include "state/profile_keys.h"
#include "tests/match/mission_fixture.h"

namespace nf::testing {
namespace {

using MatchLoop = MissionFixture;

TEST_F(MatchLoop, TheLabelTurnsRedOnceWhenTheTimeFallsBelowTen) {
  Open(1);
  StartPlaying();
  auto& label = Get<Text>("/UiCanvas/TimeText");
  auto& warning = Get<Animator>("/UiCanvas/TimeText");
  // Two frames: the first leaves the time just above 10, the second below it.
  game().timeCount = 10 + 1.5f / 60;
  // The time starts at 10.025 and a frame takes about 0.0167: it is 10.0083 after the first step
  // and 9.9917 after the second, so the change falls in a known frame.
  test.Step();
  EXPECT_GT(game().timeCount, 10);
  EXPECT_EQ(label.color, Color(1, 1, 1, 1));
  EXPECT_FALSE(warning.GetBool("Start"));
  test.Step();
  EXPECT_LT(game().timeCount, 10);
  EXPECT_EQ(label.color, Color(1, 0, 0, 1));
  EXPECT_TRUE(warning.GetBool("Start"));
  // Later frames leave the colour alone.
  label.color = Color(0, 1, 0, 1);
  test.Step(3);
  // Green survives only if the red is set once, on crossing ten; an update that set it in each
  // frame below ten would overwrite it.
  EXPECT_EQ(label.color, Color(0, 1, 0, 1));
}

TEST_F(MatchLoop, TheLabelKeepsTheLastValueOnceTheTimeIsUsedUp) {
  const struct {
    float timeLeft;
    const char* label;
  } cases[] = {{0.4f + 1.0f / 60, "00:00"}, {0.6f + 1.0f / 60, "00:01"}};
  for (const auto& c : cases) {
    Open(1);
    StartPlaying();
    game().timeCount = c.timeLeft;
    test.Step();
    // Less than one frame of time, so the next step runs out. The label is not written again in
    // that frame: the second case keeps "00:01" although no time is left.
    game().timeCount = 0.01f;
    test.Step();
    EXPECT_EQ(Get<Text>("/UiCanvas/TimeText").text, c.label);
    EXPECT_TRUE(game().isEnd);
  }
}

TEST_F(MatchLoop, PauseHoldsTheCountdownAndResumeGoesOnFromIt) {
  Open(1);
  StartPlaying();
  test.Step(10);
  game().OnClickPause();
  const float paused = game().timeCount;
  test.StepSeconds(2);
  EXPECT_EQ(game().timeCount, paused);
  game().OnClickResume();
  test.Step();
  EXPECT_LT(game().timeCount, paused);
  EXPECT_EQ(world().time().timeScale, 1);
}

struct OutcomeCase {
  int kills;         // of a target of 3
  bool playerKilled;
  bool timeUp;
  bool cleared;
};

TEST_F(MatchLoop, TheKillTestComesBeforeTheFailureInOneFrame) {
  const OutcomeCase cases[] = {
      {3, true, false, true}, {3, false, true, true}, {2, true, false, false}, {2, false, true, false}};
  for (const OutcomeCase& c : cases) {
    // Gives each case its own number: 31, 30, 21 and 20. The tens are the kills and the last digit
    // is the player's death.
    SCOPED_TRACE(c.kills * 10 + c.playerKilled);
    Open(1);
    StartPlaying();
    GameConstantsLocal::enemiesKilledCount = c.kills;
    GameConstantsLocal::PlayerKilled = c.playerKilled;
    // Shorter than a frame, so the time runs out in the same step that looks at the kills.
    if (c.timeUp) game().timeCount = 0.001f;
    test.Step();
    EXPECT_TRUE(game().isEnd);
    EXPECT_EQ(Get<Text>("/UiCanvas/killsText").text, std::to_string(c.kills));
    // Outlasts the cleared sequence of 1.5 + 4 = 5.5 s, so the right panel is up and the other has
    // had its chance to appear wrongly.
    test.StepSeconds(6);
    EXPECT_EQ(Object("/UiCanvas/levelClearedPanel").activeSelf(), c.cleared);
    EXPECT_EQ(Object("/UiCanvas/levelFailedPanel").activeSelf(), !c.cleared);
  }
}

struct UnlockCase {
  int levelNo;
  int unlockedBefore;
  int unlockedAfter;
};

TEST_F(MatchLoop, OnlyTheFirstMissionNotYetClearedUnlocksTheNext) {
  // The count rises only when the mission is the one right after it: 3 after 2 gives 3. Mission 4
  // after 2 would skip one, and replaying 2 after 5 must not lower the count.
  const UnlockCase cases[] = {{3, 2, 3}, {4, 2, 2}, {1, 0, 1}, {2, 5, 5}};
  for (const UnlockCase& c : cases) {
    SCOPED_TRACE(c.levelNo);
    prefs().SetInt(ProfileKeys::UnlockedLevels, c.unlockedBefore);
    Open(c.levelNo);
    game().UnlockLevels();
    EXPECT_EQ(prefs().GetInt(ProfileKeys::UnlockedLevels), c.unlockedAfter);
  }
}

TEST_F(MatchLoop, AClearedMissionPaysItsRewardOnceWithItsLine) {
  // Two missions cleared make the third the next to unlock, and the 40 in hand shows that the
  // reward is added, not written over: 40 + 150 = 190.
  prefs().SetInt(ProfileKeys::UnlockedLevels, 2);
  prefs().SetInt(ProfileKeys::CurrentCash, 40);
  Open(3);
  StartPlaying();
  GameConstantsLocal::enemiesKilledCount = GameConstantsLocal::enemiesToBeKilled;
  test.Step();
  // 1.5 s: the controls go; 4 s later the panel, the reward and the unlock.
  test.StepSeconds(1.6);
  EXPECT_FALSE(Object("/UiCanvas/controlsPanel").activeSelf());
  EXPECT_FALSE(Object("/UiCanvas/levelClearedPanel").activeSelf());
  // 1.6 + 4 = 5.6 s in total, just past the 5.5 s at which the panel comes.
  test.StepSeconds(4);
  EXPECT_TRUE(Object("/UiCanvas/levelClearedPanel").activeSelf());
  EXPECT_EQ(Get<Text>("/UiCanvas/levelClearedPanel/cashEarnStatement").text, "You Have earned 150 cash.");
  EXPECT_EQ(prefs().GetInt(ProfileKeys::CurrentCash), 190);
  EXPECT_EQ(prefs().GetInt(ProfileKeys::UnlockedLevels), 3);
  EXPECT_TRUE(Get<AudioSource>("/Sounds/Complete").isPlaying());
  EXPECT_EQ(world().time().timeScale, 1);
  // The intro's delayed end steps (path 3 is a placeholder: 0.5 s) came long ago; a late
  // skip press does not re-open the mission either.
  Get<Button>("/UiCanvas/videoPanel/Skip").Click();
  // Longer than a whole cleared sequence, so a second run would have paid again by now.
  test.StepSeconds(8);
  EXPECT_TRUE(game().isEnd);
  EXPECT_EQ(prefs().GetInt(ProfileKeys::CurrentCash), 190);
}

TEST_F(MatchLoop, TheIntroEndingAfterTheMissionEndedDoesNotReopenIt) {
  Open(1);
  Get<Button>("/UiCanvas/objectivePanel/OK").Click();
  // Skip ends the intro early, but the wait begun with the flight is still pending when the
  // mission ends.
  Get<Button>("/UiCanvas/videoPanel/Skip").Click();
  GameConstantsLocal::enemiesKilledCount = GameConstantsLocal::enemiesToBeKilled;
  test.Step();
  ASSERT_TRUE(game().isEnd);
  // Path 1's wait (2.5 s) runs out while the cleared sequence waits.
  test.StepSeconds(3);
  EXPECT_TRUE(game().isEnd);
  // An ended mission must not count down. If the late intro step had reopened it, the time would
  // fall during the next four seconds.
  const float frozen = game().timeCount;
  test.StepSeconds(4);
  EXPECT_EQ(game().timeCount, frozen);
  // Seven seconds cover the 5.5 s sequence, so mission 1's reward of 100 has been paid, and just
  // once.
  EXPECT_EQ(prefs().GetInt(ProfileKeys::CurrentCash), 100);
}

TEST_F(MatchLoop, TheNextButtonIsHiddenOnlyOnTheLastMission) {
  for (int levelNo : {9, 10}) {
    Open(levelNo);
    StartPlaying();
    GameConstantsLocal::enemiesKilledCount = GameConstantsLocal::enemiesToBeKilled;
    // One run covers both the frame that notices the last kill and the 5.5 s until the panel.
    test.StepSeconds(6);
    ASSERT_TRUE(Object("/UiCanvas/levelClearedPanel").activeSelf());
    EXPECT_EQ(Object("/UiCanvas/levelClearedPanel/Next").activeSelf(), levelNo != GameConstantsLocal::maxLevels);
  }
}

}  // namespace
}  // namespace nf::testing
