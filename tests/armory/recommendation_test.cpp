// The mission's recommendation: the gun the armory opens on, its badge, the required levels,
// the mandatory-upgrade panel, and where the select button leads.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/ui/image.h"
#include "tests/armory/armory_fixture.h"

namespace nf::testing {
namespace {

// Opens the armory for different missions and checks which gun it proposes, what upgrade levels it
// demands and how the select button responds. Ownership and upgrade levels are written to the
// stored profile before opening, since the gun on display and the mandatory panel are judged at
// that point. Selecting leads to the loading panel when the displayed gun is the recommended one
// and meets its levels; otherwise a hint comes first, with one way back to the recommended gun and
// one onward with the gun on display.
const char* const kUpgradeSuffixes[] = {"Scope", "Range", "Stability", "Magzine", "Damage"};

class Recommendation : public ArmoryFixture {
 protected:
  // The order is scope, range, stability, magzine, damage, the same as in Row::required, because
  // the two arrays are compared whole.
  std::array<float, 5> Required() {
    Garage& g = garage();
    return {g.mandatoryUpgradeRequiredScope, g.mandatoryUpgradeRequiredRange, g.mandatoryUpgradeRequiredStability,
            g.mandatoryUpgradeRequiredMagzine, g.mandatoryUpgradeRequiredDamage};
  }
  void UpgradeFully(const std::string& gun) {
    // Levels are stored under the gun's name joined to the suffix, such as "Rampart RifleScope".
    // Level 5 meets the highest requirement in the mission rows below.
    for (const char* suffix : kUpgradeSuffixes) prefs().SetInt(gun + suffix, 5);
  }
  bool MandatoryPanelShows() { return Shows(Ui("mandatoryUpgradePanel")); }
};

struct Row {
  int mission;
  int gun;
  std::array<float, 5> required;  // scope, range, stability, magzine, damage
};

TEST_F(Recommendation, EachMissionOpensOnItsGunWithItsRequiredLevels) {
  // Missions 51 and 0 must open on gun 0 with nothing required, just as mission 1 does.
  const std::vector<Row> rows = {
      {1, 0, {0, 0, 0, 0, 0}}, {9, 1, {5, 5, 5, 5, 5}},  {11, 2, {3, 2, 2, 2, 0}},
      {13, 1, {0, 0, 3, 1, 3}}, {51, 0, {0, 0, 0, 0, 0}}, {0, 0, {0, 0, 0, 0, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE("mission " + std::to_string(row.mission));
    Open(row.mission);
    EXPECT_EQ(garage().recommendedGunIndex, row.gun);
    EXPECT_EQ(garage().selectedIndex, row.gun);
    EXPECT_EQ(Required(), row.required);
    const std::string button = Ui("gunList/gunsScrollViewButtons/gunButton" + std::to_string(row.gun));
    EXPECT_TRUE(Shows(button + "/Badge"));
    EXPECT_TRUE(Shows(button + "/Highlight"));
    // The model on the turntable is found by the gun's catalogue name, so the two names must match
    // exactly.
    EXPECT_TRUE(Object("/Stand/Turntable/" + garage().details[static_cast<size_t>(row.gun)].name).activeSelf());
    // The panel depends on the requirement alone here because this test stores no upgrades: any
    // required level above 0 is still unmet.
    const bool requiresSomething = row.required != std::array<float, 5>{0, 0, 0, 0, 0};
    EXPECT_EQ(MandatoryPanelShows(), requiresSomething);
  }
}

TEST_F(Recommendation, TheMandatoryPanelAsksForTheUpgradesUnlessTheyAreDone) {
  Open(9);
  EXPECT_EQ(TextOf(Ui("mandatoryUpgradePanel/Frame/mandatoryUpgradeHeadingText")), "Upgrade Weapon");
  EXPECT_EQ(TextOf(Ui("mandatoryUpgradePanel/Frame/mandatoryUpgradeText")),
            "Upgrade your weapon otherwise it will be tough to complete Mission.");
  Click(Ui("mandatoryUpgradePanel/Frame/mandatoryUpgradeOkButton"));
  EXPECT_FALSE(MandatoryPanelShows());

  UpgradeFully("Rampart Rifle");
  // Opened again because the stored levels have changed and the panel is decided on opening.
  Open(9);
  EXPECT_FALSE(MandatoryPanelShows());
}

TEST_F(Recommendation, SelectingTheRecommendedGunUpgradedAsRequiredGoesStraightToLoading) {
  // Mission 1 proposes gun 0 and requires no levels, so nothing stands between the select button
  // and loading.
  Open(1);
  Click(Ui("selectButton"));
  EXPECT_TRUE(Shows(Ui("loadingPanel")));
  EXPECT_FALSE(Shows(Ui("upgradeInfoPanel")));
  EXPECT_EQ(prefs().GetInt("SelectedVehicle"), 0);
  EXPECT_EQ(prefs().GetInt("Warden PistolSelectedTexturePref"), 0);
}

TEST_F(Recommendation, SelectingTheRecommendedGunShortOfItsRequirementsGivesTheUpgradeHint) {
  // The select button is hidden for a gun that is not owned, so ownership is stored first. The
  // upgrades stay at zero, short of the 5 that mission 9 asks for.
  prefs().SetInt("Rampart Rifle", 1);
  Open(9);
  Click(Ui("selectButton"));
  EXPECT_TRUE(Shows(Ui("upgradeInfoPanel")));
  EXPECT_FALSE(Shows(Ui("loadingPanel")));
  EXPECT_EQ(TextOf(Ui("upgradeInfoPanel/Frame/upgradeInfoText")),
            "Hint\nUpgrade your gun otherwise it will be tough to complete Mission.\nYou want to Upgrade your gun?");
}

TEST_F(Recommendation, SelectingAnotherGunAlwaysGivesTheHintAndItsOkShowsTheRecommendedGun) {
  prefs().SetInt("Rampart Rifle", 1);
  // With the rifle fully upgraded, missing levels cannot cause the hint; only the difference from
  // the recommended gun can.
  UpgradeFully("Rampart Rifle");
  Open(1);
  garage().OnClickGunButton(1);
  Click(Ui("selectButton"));
  EXPECT_TRUE(Shows(Ui("upgradeInfoPanel")));
  EXPECT_EQ(TextOf(Ui("upgradeInfoPanel/Frame/upgradeInfoText")),
            "Hint\nSelect the Recommended gun otherwise it will be tough to complete Mission.\nYou want to Select "
            "Recommended Gun?");
  Click(Ui("upgradeInfoPanel/Frame/upgradeInfoOkButton"));
  EXPECT_FALSE(Shows(Ui("upgradeInfoPanel")));
  EXPECT_EQ(garage().selectedIndex, 0);
}

TEST_F(Recommendation, ContinueAnywayTakesTheGunOnDisplayIntoTheMission) {
  prefs().SetInt("Rampart Rifle", 1);
  Open(1);
  garage().OnClickGunButton(1);
  Click(Ui("selectButton"));
  Click(Ui("upgradeInfoPanel/Frame/continueAnywayButton"));
  EXPECT_TRUE(Shows(Ui("loadingPanel")));
  // The index stored is that of the gun on display, 1, and not the recommended 0.
  EXPECT_EQ(prefs().GetInt("SelectedVehicle"), 1);
}

TEST_F(Recommendation, NextAndPreviousWrapAroundTheCatalogue) {
  Open(1);
  // With five guns, one step back from index 0 lands on 4, and one step forward from 4 returns to
  // 0.
  garage().OnClickPreviousButton();
  EXPECT_EQ(garage().selectedIndex, 4);
  garage().OnClickNextButton();
  EXPECT_EQ(garage().selectedIndex, 0);
  EXPECT_EQ(TextOf(Ui("gunName")), "Warden Pistol");
}

TEST_F(Recommendation, AnOwnedFlagOtherThanOneShowsTheGunAsNotOwned) {
  // Ownership means exactly 1, so a value that is merely nonzero must still show the price.
  prefs().SetInt("Rampart Rifle", 2);
  Open(6);
  EXPECT_FALSE(Shows(Ui("selectButton")));
  EXPECT_TRUE(Shows(Ui("priceTextObject")));
  EXPECT_EQ(TextOf(Ui("priceTextObject/priceText")), "Price: 250");
  EXPECT_EQ(TextOf(Ui("priceTextObject/priceInDiamondText")), "+1");
}

TEST_F(Recommendation, UpgradeBarsStandAheadOfTheBarsOnlyOnTheRecommendedGun) {
  prefs().SetInt("Rampart Rifle", 1);
  Open(7);
  // The bars glide toward their targets, so they are given 60 frames to settle before their fills
  // are compared.
  Step(60);
  const float bar = garage().rangeBar->fillAmount();
  const float ahead = garage().rangeUpgradeBar->fillAmount();
  // The expected lead is 3/25 = 0.12 of a full bar; the tolerance absorbs what is left of the
  // glide.
  EXPECT_NEAR(ahead - bar, 3.0f / 25.0f, 1e-3f);
  garage().OnClickGunButton(0);
  Step(60);
  EXPECT_NEAR(garage().rangeUpgradeBar->fillAmount(), garage().rangeBar->fillAmount(), 1e-4f);
}

}  // namespace
}  // namespace nf::testing
