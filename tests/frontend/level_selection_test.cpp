// The level selection in its shipped scene: which missions open for a stored progress,
// the selection and its statement, the fade on a change, the arrow hint's timer and what
// stops it, locked buttons refusing presses, the loading screen and Back.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "frontend/mission_statements.h"
#include "frontend/select_level.h"
#include "services/ads/local_ad_networks.h"
#include "state/game_constants_local.h"
#include "state/profile_keys.h"
#include "tests/frontend/frontend_fixture.h"

namespace nf::testing {
namespace {

constexpr const char* kButtons = "/UiCanvas/levelButtons";
constexpr const char* kStatement = "/UiCanvas/statementPanel/missionStatement";
constexpr const char* kArrowHint = "/UiCanvas/nextButton/arrowHint";

std::string ButtonPath(int mission) { return std::string(kButtons) + "/level" + std::to_string(mission); }

// The statement is dereferenced unchecked, so `mission` has to be one that has a statement.
std::string Heading(int mission) {
  return "Mission " + std::to_string(mission) + "\n\n" + std::string(*MissionStatementFor(mission));
}

class LevelSelection : public FrontendFixture {
 protected:
  // Opens the selection with "UnlockedLevels" stored as `unlocked` (absent when none).
  void OpenWith(std::optional<int> unlocked) {
    // The run starts in the main menu because the count must be in the prefs before the
    // selection's scene loads. With no value given nothing is written, so the key is absent only
    // if no earlier run of the same test stored it.
    Open(kMainMenuScene);
    if (unlocked) prefs().SetInt(ProfileKeys::UnlockedLevels, *unlocked);
    world().sceneManager().LoadScene(kLevelSelectionScene);
    Step();
    ASSERT_EQ(activeScene(), kLevelSelectionScene);
  }
  // Both faces are checked, so a button that showed its lock and its open face together would not
  // pass as unlocked.
  bool Unlocked(int mission) { return Shows(ButtonPath(mission) + "/unlocked") && !Shows(ButtonPath(mission) + "/locked"); }
  // The highlight is a child of the open face and Shows() asks for the whole hierarchy, so a
  // locked mission never counts as highlighted, even when it is the selected one.
  bool Highlighted(int mission) { return Shows(ButtonPath(mission) + "/unlocked/highlight"); }
  std::string StatementText() { return Get<Text>(kStatement).text; }
  SelectLevel& selection() { return Get<SelectLevel>("/SelectionController"); }
};

TEST_F(LevelSelection, AFreshProfileOpensMissionOneOnlyAndShowsItsStatement) {
  OpenWith(std::nullopt);
  EXPECT_EQ(GameConstantsLocal::LevelNo, 1);
  EXPECT_TRUE(Unlocked(1));
  for (int mission = 2; mission <= GameConstantsLocal::maxLevels; ++mission) EXPECT_FALSE(Unlocked(mission)) << mission;
  EXPECT_TRUE(Highlighted(1));
  // The text is spelled out here instead of built with Heading(), which takes it from the same
  // MissionStatementFor the game's sources provide; this pins the wording itself.
  EXPECT_EQ(StatementText(), "Mission 1\n\nStart Mission and kill the enemies.");
}

TEST_F(LevelSelection, StoredProgressOpensTheReachedMissionsAndSelectsTheFurthest) {
  // The count stored is one less than the missions it opens: 4 opens 1 to 5 and selects 5. The
  // values 9 and 10 sit on both sides of the cap, INT_MAX leaves no room to add one, and -3
  // selects mission 1 while its button stays locked.
  struct Case {
    int unlocked;
    int opened;    // missions 1 … opened are unlocked
    int selected;
  };
  // 10 or more: all ten buttons and mission 10, however far the count runs; a count below
  // zero opens nothing and selects mission 1.
  for (const Case& c : {Case{0, 1, 1}, Case{4, 5, 5}, Case{9, 10, 10}, Case{10, 10, 10}, Case{37, 10, 10},
                        Case{INT_MAX, 10, 10}, Case{-3, 0, 1}}) {
    SCOPED_TRACE("UnlockedLevels " + std::to_string(c.unlocked));
    // Each case is a new run on the same profile and overwrites the count of the case before.
    // LevelNo is static and Open itself does not reset it, so the check below also shows that the
    // selection sets it anew.
    OpenWith(c.unlocked);
    for (int mission = 1; mission <= GameConstantsLocal::maxLevels; ++mission) {
      EXPECT_EQ(Unlocked(mission), mission <= c.opened) << mission;
      EXPECT_EQ(Highlighted(mission), mission == c.selected && mission <= c.opened) << mission;
    }
    EXPECT_EQ(GameConstantsLocal::LevelNo, c.selected);
    EXPECT_EQ(StatementText(), Heading(c.selected));
  }
}

TEST_F(LevelSelection, TheStatementChangesHalfASecondAfterAPressInStepWithTheFade) {
  // A count of 9 selects mission 10, whose statement is therefore the old one in the checks below.
  OpenWith(9);
  Click(ButtonPath(3));
  EXPECT_EQ(GameConstantsLocal::LevelNo, 3);
  EXPECT_TRUE(Highlighted(3));
  EXPECT_FALSE(Highlighted(10));
  EXPECT_EQ(Get<Animator>(kStatement).currentStateName(), "Shown") << "the trigger is taken at the next animation step";
  Step();
  EXPECT_EQ(Get<Animator>(kStatement).currentStateName(), "FadeIn");
  // With the single step above this makes 25 frames, about 0.42 s after the press; the 9 frames of
  // the next wait bring it to 34, about 0.57 s. The two checks so lie on either side of the half
  // second.
  StepSeconds(0.4);
  EXPECT_EQ(StatementText(), Heading(10)) << "still the old statement while it fades out";
  StepSeconds(0.15);
  EXPECT_EQ(StatementText(), Heading(3));
}

TEST_F(LevelSelection, ASecondPressWithinTheFadeSetsOnlyTheSecondMissionsStatement) {
  OpenWith(9);
  Click(ButtonPath(3));
  StepSeconds(0.25);
  Click(ButtonPath(6));
  // The first press would change the statement 15 frames into this loop and the second does so
  // about 30 frames in, so 60 frames cover both. Looking at every frame catches a statement of
  // mission 3 that shows only briefly.
  for (int frame = 0; frame < 60; ++frame) {
    EXPECT_NE(StatementText(), Heading(3)) << "frame " << frame;
    Step();
  }
  EXPECT_EQ(StatementText(), Heading(6));
  EXPECT_EQ(GameConstantsLocal::LevelNo, 6);
  EXPECT_FALSE(Highlighted(3));
  EXPECT_TRUE(Highlighted(6));
}

TEST_F(LevelSelection, APressOnTheSelectedMissionShowsTheArrowHintForFourSeconds) {
  // A count of 2 selects mission 3, so the press below falls on the mission already selected.
  OpenWith(2);
  ASSERT_TRUE(Shows("/UiCanvas/nextButton")) << "Select shows on entry";
  ASSERT_FALSE(Shows(kArrowHint));
  Click(ButtonPath(3));
  EXPECT_TRUE(Shows(kArrowHint));
  // The waits are 234 and 12 frames: the hint is checked at 3.9 s and at 4.1 s, a tenth of a
  // second on each side of its four seconds.
  StepSeconds(3.9);
  EXPECT_TRUE(Shows(kArrowHint));
  StepSeconds(0.2);
  EXPECT_FALSE(Shows(kArrowHint));
}

TEST_F(LevelSelection, SelectingAnotherMissionStopsTheHintsTimerSoTheHintStays) {
  OpenWith(2);
  Click(ButtonPath(3));
  StepSeconds(2);
  Click(ButtonPath(1));
  // Eight seconds have now passed since the hint appeared, twice its time, so a timer still
  // running would have hidden it.
  StepSeconds(6);
  EXPECT_TRUE(Shows(kArrowHint)) << "the timer that would hide it was stopped";
  Click(ButtonPath(1));  // the selected mission again: a new timer
  StepSeconds(4.1);
  EXPECT_FALSE(Shows(kArrowHint));
}

TEST_F(LevelSelection, AHiddenSelectButtonShowsOnTheFirstPressOfTheSelectedMission) {
  OpenWith(0);
  // The button shows on entry, so it is hidden by hand to reach the case in which a press has to
  // bring it back.
  Object("/UiCanvas/nextButton").SetActive(false);
  selection().OnClickLevelButton(1);
  EXPECT_TRUE(Shows("/UiCanvas/nextButton"));
  EXPECT_FALSE(Shows(kArrowHint)) << "the first press only shows the button";
}

TEST_F(LevelSelection, ALockedMissionRefusesThePressWithAShakeAndABuzz) {
  OpenWith(0);
  RectTransform& button = Get<RectTransform>(ButtonPath(4));
  const float rest = button.anchoredPosition.x;
  // Click() would fail the test on a refused press, and here the refusal is what is expected, so
  // the UI system is asked directly and its message examined.
  UISystem& ui = *world().GetSystem<UISystem>();
  Status pressed = ui.ClickByPath(world(), ButtonPath(4));
  EXPECT_FALSE(pressed) << "the lock face lies over the button";
  EXPECT_NE(pressed.message().find("covered by " + ButtonPath(4) + "/locked"), std::string::npos) << pressed.message();
  Click(ButtonPath(4) + "/locked");
  EXPECT_EQ(GameConstantsLocal::LevelNo, 1);
  EXPECT_TRUE(Get<AudioSource>("/Sounds/refusalSound").isPlaying());
  // The largest distance over 12 frames is kept, since any single frame could catch the button
  // near its rest position.
  float farthest = 0;
  for (int frame = 0; frame < 12; ++frame) {
    Step();
    farthest = std::max(farthest, std::abs(button.anchoredPosition.x - rest));
  }
  EXPECT_GT(farthest, 4.0f) << "the button shakes";
  StepSeconds(0.5);
  // The comparison is exact: the button must return to the very position it had, or repeated
  // refusals could make it drift.
  EXPECT_EQ(button.anchoredPosition.x, rest) << "and comes back to rest";

  Click(ButtonPath(4) + "/locked");
  Step(3);
  // No frame is stepped after this, so the position has to be restored while the lock face is
  // being switched off, not by a later update.
  Object(ButtonPath(4) + "/locked").SetActive(false);
  EXPECT_EQ(button.anchoredPosition.x, rest) << "a shake cut short leaves the button at rest";
}

TEST_F(LevelSelection, SelectShowsTheLoadingBarFollowingTheLoadAndOpensTheArmory) {
  OpenWith(3);
  Image& bar = Get<Image>("/UiCanvas/loadingPanel/loadingBarTrack/loadingBar");
  Click("/UiCanvas/nextButton");
  EXPECT_TRUE(Shows("/UiCanvas/loadingPanel")) << "in the frame of the press";
  EXPECT_EQ(bar.fillAmount(), 0.0f) << "the first check comes in the same frame, at the progress reported";
  // Starting at -1 keeps the check below from passing if the loop never runs. The bar belongs to
  // the level selection, so it is read before each step and only while that scene is active; the
  // last value kept is from the frame before the switch.
  float last = -1;
  for (int frame = 0; frame < 10 && activeScene() == kLevelSelectionScene; ++frame) {
    last = bar.fillAmount();
    Step();
  }
  EXPECT_EQ(activeScene(), kArmoryScene);
  EXPECT_FLOAT_EQ(last, 0.9f) << "the last progress before the switch, not forced to full";
  EXPECT_EQ(GameConstantsLocal::LevelNo, 4);
}

TEST_F(LevelSelection, SelectingAnotherMissionStopsTheLoadingSequenceButNotTheLoad) {
  OpenWith(3);
  Image& bar = Get<Image>("/UiCanvas/loadingPanel/loadingBarTrack/loadingBar");
  Click("/UiCanvas/nextButton");
  selection().OnClickLevelButton(2);  // under the loading panel, as a bound button could
  // The bar is checked here, before the three further steps, because by the end of those the
  // armory has replaced its scene.
  Step(2);
  EXPECT_EQ(bar.fillAmount(), 0.0f) << "the stopped sequence no longer moves the bar";
  Step(3);
  EXPECT_EQ(activeScene(), kArmoryScene);
  // The load began with mission 4 selected, yet the armory opens with the later choice.
  EXPECT_EQ(GameConstantsLocal::LevelNo, 2);
}

TEST_F(LevelSelection, BackShowsAVideoAdAndReturnsToTheMainMenuOnceItCloses) {
  OpenWith(0);
  StepSeconds(1);  // the video network's "video" placement has loaded by now
  Click("/UiCanvas/backButton");
  Step();
  LocalAdNetworks* ads = world().GetSystem<LocalAdNetworks>();
  ASSERT_NE(ads, nullptr);
  ASSERT_TRUE(ads->screen().overlay().has_value()) << "the video ad covers the screen";
  EXPECT_EQ(ads->screen().overlay()->kind, AdKind::Video);
  // The ad holds the game, the change of scene included, until it has closed.
  EXPECT_EQ(activeScene(), kLevelSelectionScene);
  // The limit of 1000 frames, over 16 seconds of game time, ends the loop if the ad never closes,
  // and the assertion after it then reports that.
  for (int frame = 0; frame < 1000 && ads->screen().overlay(); ++frame) Step();
  ASSERT_FALSE(ads->screen().overlay().has_value());
  // One more frame lets the held change of scene go through.
  Step();
  EXPECT_EQ(activeScene(), kMainMenuScene);
}

}  // namespace
}  // namespace nf::testing
