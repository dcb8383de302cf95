// Subtitles: the caption of a sound that starts shows for its time while the setting is
// on, and never while it is off.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/text.h"
#include "settings/game_settings.h"
#include "settings/subtitles.h"
#include "tests/support/test_world.h"

namespace nf::testing {
namespace {

// The Subtitles component shares its object with the Text it writes to, while the captioned sound
// sits on another object, so a caption has to travel from the AudioSource to the HUD line.
class SubtitlesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Result<std::unique_ptr<PlayerPrefs>> opened = PlayerPrefs::Open(test.assets().path() / "profile.sqlite3", test.log());
    ASSERT_TRUE(opened.ok()) << opened.message();
    prefs = std::move(*opened);
    world().SetPrefs(prefs.get());
    world().AddSystem(std::make_unique<AudioSystem>(world()));
    GameObject& hud = world().CreateGameObject("subtitles");
    line = &hud.AddComponent<Text>();
    hud.AddComponent<Subtitles>().holdSeconds = 2;
    howl = &world().CreateGameObject("Wolf").AddComponent<AudioSource>();
    howl->caption = "[A wolf howls: it has seen you]";
    test.Step();
  }
  // The profile is destroyed before the world, so the world must drop its pointer first.
  void TearDown() override { world().SetPrefs(nullptr); }
  World& world() { return test.world(); }

  TestWorld test;
  std::unique_ptr<PlayerPrefs> prefs;
  Text* line = nullptr;
  AudioSource* howl = nullptr;
};

TEST_F(SubtitlesTest, OffByDefaultNothingShows) {
  howl->Play();
  test.Step();
  EXPECT_EQ(line->text, "");
}

TEST_F(SubtitlesTest, OnTheCaptionShowsForItsTimeThenGoes) {
  // ApplySettings is not called, so the caption has to follow the stored value alone.
  WriteSetting(*prefs, *FindSetting(settings_keys::kSubtitles), 1);
  howl->Play();
  test.Step();
  EXPECT_EQ(line->text, "[A wolf howls: it has seen you]");
  // With a hold of 2 seconds the caption is still up after 1.9; another 0.2 makes 2.1, just past
  // its time.
  test.StepSeconds(1.9);
  EXPECT_EQ(line->text, "[A wolf howls: it has seen you]");
  test.StepSeconds(0.2);
  EXPECT_EQ(line->text, "");
}

}  // namespace
}  // namespace nf::testing
