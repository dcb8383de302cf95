// The window's focus: a running mission holds still and goes silent while the window is
// away (unfocused, minimised, the app in the background) and goes on as it stood when it
// comes back; a mission the player paused with its own menu stays paused.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/input/input.h"
#include "tests/match/mission_fixture.h"

namespace nf::testing {
namespace {

class FocusPause : public MissionFixture {
 protected:
  void SetUp() override {
    input = &world().AddSystem(std::make_unique<Input>());
    Open(1);
    StartPlaying();
    music = &Get<AudioSource>("/Sounds/Music");
    music->Play();
    test.StepSeconds(0.5);
  }
  // The platform's focus event, as the window hands it over.
  void Focus(bool gained) {
    PlatformEvent event;
    event.type = gained ? PlatformEventType::FocusGained : PlatformEventType::FocusLost;
    input->Queue(event);
    test.Step();
  }
  bool MixerHeld() { return world().GetSystem<AudioSystem>()->mixer().held(); }

  Input* input = nullptr;
  AudioSource* music = nullptr;
};

TEST_F(FocusPause, ARunningMissionHoldsWhileTheWindowIsAwayAndGoesOnWhenItReturns) {
  const float countdown = game().timeCount;
  const double musicAt = music->time();
  Focus(false);
  EXPECT_TRUE(world().platformPaused());
  EXPECT_TRUE(MixerHeld());
  test.StepSeconds(3);
  EXPECT_EQ(game().timeCount, countdown) << "the frame of the focus loss already held";
  EXPECT_DOUBLE_EQ(music->time(), musicAt);
  EXPECT_EQ(world().time().timeScale, 1) << "the game's own pause is untouched";
  Focus(true);
  EXPECT_EQ(game().timeCount, countdown);
  EXPECT_FALSE(MixerHeld());
  test.Step();
  EXPECT_NEAR(game().timeCount, countdown - TestWorld::kFrameSeconds, 1e-4);
  EXPECT_GT(music->time(), musicAt);
}

TEST_F(FocusPause, AMissionPausedByItsMenuStaysPausedWhenFocusReturns) {
  game().OnClickPause();
  test.Step();
  const float countdown = game().timeCount;
  Focus(false);
  test.StepSeconds(1);
  Focus(true);
  test.StepSeconds(1);
  EXPECT_EQ(world().time().timeScale, 0);
  EXPECT_TRUE(Object("/UiCanvas/pausePanel").activeSelf());
  EXPECT_EQ(game().timeCount, countdown);
  game().OnClickResume();
  test.Step();
  EXPECT_LT(game().timeCount, countdown);
}

}  // namespace
}  // namespace nf::testing
