// The splash and the main menu in their shipped scenes: the run's services made once, the
// banner and the switch after the splash's time, the consent panel, the master volume
// stored and applied, the links, Play and Exit.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/ui/slider.h"
#include "frontend/privacy_policy.h"
#include "frontend/splash.h"
#include "services/ads/local_ad_networks.h"
#include "services/ads_manager.h"
#include "state/profile_keys.h"
#include "tests/frontend/frontend_fixture.h"

namespace nf::testing {
namespace {

constexpr const char* kPolicyPanel = "/UiCanvas/policyPanel";
constexpr const char* kSlider = "/UiCanvas/settingPanel/volumeSlider";

// This is the volume the audio system applies, which can differ from the one stored in the prefs:
// during the splash it is 1 even when 0 is stored.
float MasterVolume(World& world) { return world.GetSystem<AudioSystem>()->masterVolume(); }

// Counts audio sources whose object has this name, each comparison adding 0 or 1. A service made
// again by a later scene would show as 2, a missing one as 0.
int CountNamed(World& world, std::string_view name) {
  int count = 0;
  for (AudioSource* source : world.FindObjectsOfType<AudioSource>()) count += source->gameObject().name == name;
  return count;
}

using Splash = FrontendFixture;

TEST_F(Splash, MakesTheRunsServicesOnceAndAfterItsTimeShowsTheBannerAndTheMenu) {
  Open(kSplashScene);
  // The component needs its namespace here because plain Splash is the fixture's alias. Its time
  // is read from the scene, so the waits below follow whatever the scene sets.
  const float time = Get<nf::Splash>("/SplashController").time;
  ASSERT_GT(time, 0);
  LocalAdNetworks& ads = *world().GetSystem<LocalAdNetworks>();
  EXPECT_TRUE(AdsManager::instance);
  EXPECT_TRUE(Get<AudioSource>("/MenuSound").isPlaying()) << "the menu music starts with the splash";
  // This wait ends a tenth of a second short of the splash's time and the next one ends a tenth
  // beyond it, so the switch is pinned between the two.
  StepSeconds(time - 0.1);
  EXPECT_EQ(activeScene(), kSplashScene);
  EXPECT_FALSE(ads.screen().banner()) << "no banner before the splash's Method";
  StepSeconds(0.2);
  EXPECT_EQ(activeScene(), kMainMenuScene);
  EXPECT_TRUE(ads.screen().banner());
  EXPECT_EQ(CountNamed(world(), "MenuSound"), 1);
  EXPECT_EQ(world().FindObjectsOfType<AdsManager>().size(), 1u);
  EXPECT_TRUE(Get<AudioSource>("/MenuSound").isPlaying()) << "the music plays on in the menu";
  // A fresh profile shows the consent panel over the menu, so it is accepted before Play is
  // pressed.
  Click("/UiCanvas/policyPanel/Box/acceptButton");
  Click("/UiCanvas/playButton");
  Step();
  Click("/UiCanvas/nextButton");
  Step(5);
  ASSERT_EQ(activeScene(), kArmoryScene);
  EXPECT_TRUE(Get<AudioSource>("/MenuSound").isPlaying()) << "and through the level selection into the armory";
}

// Without the splash, the menu itself has to end up with the services; exactly one of each means
// neither missing nor doubled.
TEST_F(Splash, ARunStartedPastTheSplashStillGetsTheServicesOnce) {
  Open(kMainMenuScene);
  EXPECT_EQ(CountNamed(world(), "MenuSound"), 1);
  EXPECT_EQ(world().FindObjectsOfType<AdsManager>().size(), 1u);
}

class MainMenu : public FrontendFixture {
 protected:
  // Loads the menu again within the same run, whereas Open() ends the run and starts another on
  // the same profile.
  void Reopen() {
    world().sceneManager().LoadScene(kMainMenuScene);
    Step();
  }
};

TEST_F(MainMenu, TheConsentShowsUntilAcceptedAndLaterShowsItAgainNextTime) {
  Open(kMainMenuScene);
  EXPECT_TRUE(Shows(kPolicyPanel)) << "a fresh profile has not consented";
  Click("/UiCanvas/policyPanel/Box/laterButton");
  EXPECT_FALSE(Shows(kPolicyPanel));
  EXPECT_EQ(PrivacyPolicy::GetPolicyValue(prefs()), 0);
  Reopen();
  EXPECT_TRUE(Shows(kPolicyPanel)) << "Later asks again at the next start of the menu";
  Click("/UiCanvas/policyPanel/Box/acceptButton");
  EXPECT_FALSE(Shows(kPolicyPanel));
  // The key is read directly to show what was stored; the new run below then finds it in the
  // profile and keeps the panel closed.
  EXPECT_EQ(prefs().GetInt(ProfileKeys::POLICY), 1);
  Open(kMainMenuScene);  // a new run
  EXPECT_FALSE(Shows(kPolicyPanel));
}

TEST_F(MainMenu, AFreshProfileShowsTheSliderAtFullAndTheVolumeAtOne) {
  Open(kMainMenuScene);
  EXPECT_EQ(Get<Slider>(kSlider).value(), 1.0f);
  EXPECT_EQ(MasterVolume(world()), 1.0f);
}

TEST_F(MainMenu, AVolumeOfZeroIsStoredAtOnceAndMutesTheNextRunFromItsMenuOn) {
  Open(kMainMenuScene);
  Click("/UiCanvas/policyPanel/Box/acceptButton");
  Click("/UiCanvas/settingsButton");
  EXPECT_TRUE(Shows("/UiCanvas/settingPanel"));
  // A value between the ends comes first to show that a change is stored while the panel is still
  // open. The fallback of -1 lies outside the slider's values seen here, so a missing key cannot
  // pass for a stored 0.
  Get<Slider>(kSlider).SetValue(0.25f);
  EXPECT_FLOAT_EQ(prefs().GetFloat(ProfileKeys::Volume, -1), 0.25f) << "every change is stored";
  Get<Slider>(kSlider).SetValue(0);
  EXPECT_EQ(prefs().GetFloat(ProfileKeys::Volume, -1), 0.0f);
  EXPECT_EQ(MasterVolume(world()), 0.0f);
  Click("/UiCanvas/settingPanel/backButton");
  EXPECT_FALSE(Shows("/UiCanvas/settingPanel"));

  // The scratch profile still holds the 0, but the master volume stays at 1 until the menu applies
  // the stored value, which is why it is checked once in each scene.
  Open(kSplashScene);  // the next run
  EXPECT_EQ(MasterVolume(world()), 1.0f) << "the splash plays at the engine's default volume";
  StepSeconds(Get<nf::Splash>("/SplashController").time + 0.1);
  ASSERT_EQ(activeScene(), kMainMenuScene);
  EXPECT_EQ(MasterVolume(world()), 0.0f);
  EXPECT_EQ(Get<Slider>(kSlider).value(), 0.0f);
}

TEST_F(MainMenu, TheSettingsPanelOpensTheGamesSettingsBesideTheMasterVolume) {
  Open(kMainMenuScene);
  Click("/UiCanvas/policyPanel/Box/acceptButton");
  Click("/UiCanvas/settingsButton");
  Click("/UiCanvas/settingPanel/settingsGameButton");
  Step();
  ASSERT_NE(world().FindByPath("/SettingsScreen"), nullptr);
  // One press leaves 0.9 under the settings' own key, compared with a tolerance because it is a
  // float. The master volume has a key of its own and must not move.
  Click("/SettingsScreen/Rows/Row8/Less");  // music volume
  EXPECT_NEAR(prefs().GetFloat("SettingsMusicVolume", -1), 0.9f, 1e-5f);
  EXPECT_EQ(MasterVolume(world()), 1.0f) << "the master volume is the slider's alone";
  Click("/SettingsScreen/Rows/Row21/Label");  // Back
  Step();
  EXPECT_EQ(world().FindByPath("/SettingsScreen"), nullptr);
  EXPECT_TRUE(Shows("/UiCanvas/settingPanel")) << "back where it was opened";
}

TEST_F(MainMenu, TheLinksAreBuiltFromTheConfigurationAndRateIsStoredFirst) {
  Open(kMainMenuScene);
  Click("/UiCanvas/policyPanel/Box/acceptButton");
  Click("/UiCanvas/android/rateButton");
  // No frame is stepped after the press, so the value has to be stored within the click itself.
  EXPECT_EQ(prefs().GetInt(ProfileKeys::ClickRateUS), 1);
  Click("/UiCanvas/android/moreGamesButton");
  Click("/UiCanvas/privacyPolicyButton");
  // The links are looked for in the run's log, read once after all three presses, so their order
  // is not checked. The space in the second one is expected encoded as %20.
  const std::string log = LogText();
  for (const char* link : {"https://play.google.com/store/apps/details?id=com.nightfort.horror.shooter",
                           "https://play.google.com/store/apps/developer?id=Nightfort%20Games",
                           "https://nightfort.example/privacy-policy.html"}) {
    EXPECT_NE(log.find(link), std::string::npos) << link << "\n" << log;
  }
}

TEST_F(MainMenu, PlayOpensTheLevelSelectionAndExitQuits) {
  Open(kMainMenuScene);
  Click("/UiCanvas/policyPanel/Box/acceptButton");
  EXPECT_TRUE(Shows("/UiCanvas/android")) << "not an iPhone";
  EXPECT_FALSE(Shows("/UiCanvas/ios"));
  Click("/UiCanvas/playButton");
  Step();
  EXPECT_EQ(activeScene(), kLevelSelectionScene);
  // The second run uses the same profile, where consent is already stored, so Exit can be pressed
  // without accepting again.
  Open(kMainMenuScene);
  Click("/UiCanvas/exitButton");
  // Exit only records a request on the application, so the world can still be questioned after the
  // press.
  EXPECT_TRUE(world().application().quitRequested());
}

TEST_F(MainMenu, EveryEntryToTheMenuLogsItsAnalyticsEventAndTheSelectionNone) {
  Open(kMainMenuScene);
  Click("/UiCanvas/policyPanel/Box/acceptButton");
  Click("/UiCanvas/playButton");
  Step();
  // No time is given for a video ad to load, so Back reaches the menu within a single frame.
  Click("/UiCanvas/backButton");
  Step();
  ASSERT_EQ(activeScene(), kMainMenuScene);
  // The whole list is compared, so an event logged by the level selection would show up between
  // the two menu entries and fail the test.
  EXPECT_EQ(AnalyticsEvents(), (std::vector<std::string>{"Current_Scene_MainMenu", "Current_Scene_MainMenu"}));
}

}  // namespace
}  // namespace nf::testing
