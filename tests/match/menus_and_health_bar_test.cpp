/*
 * Checks the menus shown during a mission, the store link behind the rate panel, the cursor rule
 * and the player's health bar. Most tests open a mission, set profile values or panel states, call
 * the handler or click the button, and read back the objects, the time scale and the profile.
 * Panels that stop play set the time scale to zero and their closing sets it back to one, so the
 * two are checked together. The link encoding is tested without a world.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "framework/character_motor.h"
#include "framework/third_person_controller.h"
#include "match/health_bar.h"
#include "match/mission_cursor.h"
#include "services/store_links.h"
#include "player/character_health.h"
#include "state/game_constants_local.h"
#include "state/profile_keys.h"
#include "tests/match/mission_fixture.h"

namespace nf::testing {
namespace {

using InMatchMenus = MissionFixture;
using PlayerHealthBar = MissionFixture;

// The saved count goes up with each call. From 3 it becomes 4 with no panel; from 4 the fifth call
// shows the panel and starts again at 0. Once the link has been opened, the count stays as it is.
TEST_F(InMatchMenus, TheRatePanelComesOnEveryFifthClearUntilTheLinkIsOpened) {
  const struct {
    int clickRate;
    int countedBefore;
    bool shown;
    int countedAfter;
  } cases[] = {{0, 0, false, 1}, {0, 3, false, 4}, {0, 4, true, 0}, {1, 4, false, 4}};
  Open(1);
  for (const auto& c : cases) {
    prefs().SetInt(ProfileKeys::ClickRateUS, c.clickRate);
    prefs().SetInt(ProfileKeys::CheckRateUS, c.countedBefore);
    // The mission is not loaded again between cases, so the panel shown by the third would still
    // be up in the fourth.
    Object("/UiCanvas/ratePanel").SetActive(false);
    game().CallRatePanel();
    EXPECT_EQ(Object("/UiCanvas/ratePanel").activeSelf(), c.shown) << c.countedBefore;
    EXPECT_EQ(prefs().GetInt(ProfileKeys::CheckRateUS), c.countedAfter) << c.countedBefore;
  }
}

TEST_F(InMatchMenus, TheRateLinkCarriesTheEncodedIdentifier) {
  Open(1);
  world().SetConfig(Json{{"storeHost", "play.example.org"}});
  world().application().identifier = "com.night fort&x";
  std::string opened;
  // Catches the address in a local string instead of opening it. The opener refers to that string,
  // so it must not be called after this test body ends.
  world().application().SetUrlOpener([&](const std::string& url) { opened = url; });
  Object("/UiCanvas/ratePanel").SetActive(true);
  game().OnClickRate();
  // The space becomes %20 and the ampersand %26. Left as it is, the ampersand would end the id and
  // begin another query parameter.
  EXPECT_EQ(opened, "https://play.example.org/store/apps/details?id=com.night%20fort%26x");
  EXPECT_EQ(prefs().GetInt(ProfileKeys::ClickRateUS), 1);
  EXPECT_FALSE(Object("/UiCanvas/ratePanel").activeSelf());
}

TEST(StoreLink, EncodesAllButUnreservedCharacters) {
  EXPECT_EQ(UrlEncodeQueryValue("com.nightfort.horror_shooter-2~"), "com.nightfort.horror_shooter-2~");
  // Encoding goes byte by byte: é is two bytes in UTF-8 and so gives two escapes, %C3%A9. A space
  // becomes %20, not a plus sign.
  EXPECT_EQ(UrlEncodeQueryValue("a/b?c=d é"), "a%2Fb%3Fc%3Dd%20%C3%A9");
  // Without a configured store host there is no link to build, and the result reports an error.
  EXPECT_FALSE(StoreDetailsLink(Json::object(), "id").ok());
}

TEST_F(InMatchMenus, TheGunPanelListsItsEntriesAndMarksTheFirst) {
  Open(1);
  prefs().SetInt(ProfileKeys::GunOwned("Shotgun"), 1);
  game().OnClickGunButton();
  EXPECT_TRUE(Object("/UiCanvas/selectGunPanel").activeSelf());
  EXPECT_EQ(world().time().timeScale, 0);
  // The mark goes to the first entry whether or not it is owned; here it is locked, as the checks
  // below show.
  EXPECT_TRUE(Object("/UiCanvas/selectGunPanel/Guns/Gun 0/Selected").activeSelf());
  EXPECT_FALSE(Object("/UiCanvas/selectGunPanel/Guns/Gun 1/Selected").activeSelf());
  EXPECT_FALSE(Object("/UiCanvas/selectGunPanel/Guns/Gun 2/Selected").activeSelf());
  // Owning just the Shotgun unlocks entry 1. Entry 0 stays locked, which means both a visible lock
  // and a button that takes no clicks.
  game().GunsLockHandler();
  EXPECT_FALSE(Get<Button>("/UiCanvas/selectGunPanel/Guns/Gun 0").interactable);
  EXPECT_TRUE(Object("/UiCanvas/selectGunPanel/Guns/Gun 0/Lock").activeSelf());
  EXPECT_TRUE(Get<Button>("/UiCanvas/selectGunPanel/Guns/Gun 1").interactable);
  EXPECT_FALSE(Object("/UiCanvas/selectGunPanel/Guns/Gun 1/Lock").activeSelf());
}

TEST_F(InMatchMenus, TheGunPanelsOwnButtonsEquipAndCloseAndResume) {
  Open(1);
  StartPlaying();
  prefs().SetInt(ProfileKeys::GunOwned("Shotgun"), 1);
  game().OnClickGunButton();
  // Nothing calls GunsLockHandler here: opening the panel has to bring the locks up to date by
  // itself, or the click on Gun 1 below could meet a stale state.
  EXPECT_TRUE(Get<Button>("/UiCanvas/selectGunPanel/Guns/Gun 1").interactable) << "ownership is shown on opening";
  EXPECT_FALSE(Get<Button>("/UiCanvas/selectGunPanel/Guns/Gun 0").interactable);

  Get<Button>("/UiCanvas/selectGunPanel/Guns/Close").Click();
  EXPECT_FALSE(Object("/UiCanvas/selectGunPanel").activeSelf());
  EXPECT_EQ(world().time().timeScale, 1);

  game().OnClickGunButton();
  Get<Button>("/UiCanvas/selectGunPanel/Guns/Gun 1").Click();
  EXPECT_FALSE(Object("/UiCanvas/selectGunPanel").activeSelf());
  EXPECT_EQ(world().time().timeScale, 1);
  test.Step();
  const auto& equipped = Get<ThirdPersonController>("/Player").equippedWeapon();
  // Stops the test when no weapon is equipped, since the next line reads through the optional.
  ASSERT_TRUE(equipped.has_value());
  EXPECT_TRUE(equipped->IsHeavy) << "the fixture's second weapon is the heavy one";
}

TEST_F(InMatchMenus, TheCursorIsLockedOnlyWhileTheMissionRunsWithNoPanelUp) {
  Open(1);
  EXPECT_FALSE(MissionCursor::WantsLock(game(), world().time().timeScale)) << "objective panel";
  StartPlaying();
  EXPECT_TRUE(MissionCursor::WantsLock(game(), world().time().timeScale));
  game().OnClickPause();
  EXPECT_FALSE(MissionCursor::WantsLock(game(), world().time().timeScale)) << "pause menu";
  game().OnClickResume();
  // Play is resumed first, so that the refusal below comes from the gun panel and not from the
  // earlier pause.
  game().OnClickGunButton();
  EXPECT_FALSE(MissionCursor::WantsLock(game(), world().time().timeScale)) << "gun panel";
}

TEST_F(InMatchMenus, TheNextMissionLeavesAtNormalSpeedForTheArmory) {
  Open(4);
  // Leaves from a stopped clock, as a panel would have it; without the reset the next scene would
  // start frozen.
  world().time().timeScale = 0;
  game().OnClickNextLevel();
  EXPECT_EQ(GameConstantsLocal::LevelNo, 5);
  EXPECT_EQ(world().time().timeScale, 1);
  EXPECT_TRUE(game().menuSound->isPlaying());
}

TEST_F(PlayerHealthBar, WarnsAtThirtyFivePercentAndStopsWhenThePlayerDies) {
  Open(1);
  auto& health = Get<CharacterHealth>("/Player");
  auto& warning = Get<AudioSource>("/UiCanvas/PlayerHealth/HealthImage");
  // With a maximum of 100 the health reads as a percentage: 36 fills 0.36 of the bar in silence,
  // and 35 sounds the warning, so the limit itself is included.
  health.MaxHealth = 100;
  health.Health = 36;
  test.Step();
  EXPECT_FALSE(warning.isPlaying());
  EXPECT_NEAR(Get<Image>("/UiCanvas/PlayerHealth/HealthImage").fillAmount(), 0.36f, 1e-5f);
  health.Health = 35;
  test.Step();
  EXPECT_TRUE(warning.isPlaying());
  // No ad service, no video: the button stays hidden.
  EXPECT_FALSE(Object("/UiCanvas/PlayerHealth/ReviveBtn").activeSelf());
  // Health stays at 35, still in the warning range, so it is the death alone that has to silence
  // the sound.
  Get<CharacterMotor>("/Player").IsAlive = false;
  test.Step();
  EXPECT_FALSE(warning.isPlaying());
}

}  // namespace
}  // namespace nf::testing
