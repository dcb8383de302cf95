// Upgrades and the silencer: one level per press up to the mission's requirement and never
// past level 5, the panel's labels, refusals on the status line, bad stored levels, and the
// silencer bought once and then switched at no cost.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/armory/armory_fixture.h"

namespace nf::testing {
namespace {

// Puts the armory's upgrade panel through its click handlers and checks what a press leaves
// behind: the stored level, the cash, the spent total, the labels and the status line. The
// preferences are the shared state: a test writes levels and cash there, opens the armory and its
// panel through OpenWithScopeRequired, presses, and reads the results back from preferences and
// from the named panel objects. Refusals are judged by an unchanged level and balance together
// with the exact status text.
const std::string kRow = "/ArmoryCanvas/upgradePanel/Frame/scopeRow/";
const std::string kSilencer = "/ArmoryCanvas/upgradePanel/Frame/silencerRow/";
// Indexed by the level held before the press: going from level 0 to 1 costs 8, and from 4 to 5
// costs 24. Level 5 has no entry, as nothing can be bought there.
constexpr int kPistolScopePrices[] = {8, 12, 16, 20, 24};

class Upgrades : public ArmoryFixture {
 protected:
  // The armory for a mission that recommends the pistol, with the scope requirement set.
  void OpenWithScopeRequired(float required) {
    // Has to precede Open, because it is the opening itself that makes the first-visit changes to
    // the stored values.
    NotFirstVisit();
    Open(1);
    garage().SetMandatoryUpgradeValues(required, 0, 0, 0, 0);
    garage().OnClickUpgrade();
  }
  int Scope() { return prefs().GetInt("Warden PistolScope"); }
  std::string Status() { return TextOf(Ui("rewardedVideoText")); }
};

struct UpgradeCase {
  const char* what;
  int level;
  float required;
  int cash;
  int levelAfter;
  int cashAfter;
  const char* status;
};

TEST_F(Upgrades, APressBuysOneLevelUpToTheRequirementAndRefusesOtherwise) {
  // The rows also fix which refusal wins. At level 5 with 5 required both refusals would fit, and
  // the top-level one is shown. Level 1 costs 12 to raise, so 11 is one short. A stored 9 is
  // treated as the top but is not written back as 5.
  const std::vector<UpgradeCase> cases = {
      {"level 0, required 1", 0, 1, 100, 1, 92, ""},
      {"level 4, required 5, cash exactly the price", 4, 5, 24, 5, 0, ""},
      {"level 5, whatever the requirement and cash", 5, 5, 1000, 5, 1000, "Max Upgraded."},
      {"level 2, required 2", 2, 2, 1000, 2, 1000, "Upgraded As Required."},
      {"level 1, required 3, one cash short", 1, 3, 11, 1, 11, "Need More Cash watch video or play previous Level."},
      {"nothing required", 0, 0, 1000, 0, 1000, "Upgraded As Required."},
      {"a stored level below 0 reads 0", -3, 1, 100, 1, 92, ""},
      {"a stored level above 5 is at the top", 9, 5, 1000, 9, 1000, "Max Upgraded."},
  };
  for (const UpgradeCase& c : cases) {
    SCOPED_TRACE(c.what);
    prefs().SetInt("Warden PistolScope", c.level);
    prefs().SetInt("CurrentCash", c.cash);
    // The rows share one set of preferences, so the spent total is zeroed to make Spent() cover
    // this row's press alone.
    prefs().SetInt("SpendVirtualCurrency", 0);
    OpenWithScopeRequired(c.required);
    garage().OnClickScopeUpgrade();
    EXPECT_EQ(Scope(), c.levelAfter);
    EXPECT_EQ(Cash(), c.cashAfter);
    EXPECT_EQ(Spent(), c.cash - c.cashAfter);
    EXPECT_EQ(Status(), c.status);
  }
}

TEST_F(Upgrades, TheTopLevelHidesThePriceAndShowsTheMaxMarker) {
  prefs().SetInt("Warden PistolScope", 4);
  prefs().SetInt("CurrentCash", 24);
  OpenWithScopeRequired(5);
  EXPECT_EQ(TextOf(kRow + "scopeLevelText"), "Level 4");
  EXPECT_EQ(TextOf(kRow + "scopePriceText"), "Price 24");
  garage().OnClickScopeUpgrade();
  EXPECT_EQ(TextOf(kRow + "scopeLevelText"), "Level 5");
  EXPECT_FALSE(Shows(kRow + "scopePriceText"));
  EXPECT_TRUE(Shows(kRow + "scopeMaxUpgraded"));
}

TEST_F(Upgrades, LevelZeroReadsUpgradeWithTheFirstPrice) {
  OpenWithScopeRequired(0);
  EXPECT_EQ(TextOf(kRow + "scopeLevelText"), "Upgrade");
  EXPECT_EQ(TextOf(kRow + "scopePriceText"), "Price " + std::to_string(kPistolScopePrices[0]));
}

TEST_F(Upgrades, TwoPressesReachTheRequirementAndTheThirdIsRefused) {
  prefs().SetInt("Warden PistolScope", 2);
  prefs().SetInt("CurrentCash", 1000);
  OpenWithScopeRequired(4);
  garage().OnClickScopeUpgrade();
  garage().OnClickScopeUpgrade();
  EXPECT_EQ(Scope(), 4);
  // Levels 2 and 3 are paid for at 16 and 20, leaving 964.
  EXPECT_EQ(Cash(), 1000 - kPistolScopePrices[2] - kPistolScopePrices[3]);
  garage().OnClickScopeUpgrade();
  EXPECT_EQ(Scope(), 4);
  EXPECT_EQ(Status(), "Upgraded As Required.");
}

TEST_F(Upgrades, AStoredLevelOfAnotherTypeReadsZero) {
  prefs().SetString("Warden PistolScope", "five");
  prefs().SetInt("CurrentCash", 100);
  OpenWithScopeRequired(1);
  EXPECT_EQ(TextOf(kRow + "scopeLevelText"), "Upgrade");
  // The press counts the unreadable value as level 0 and replaces the string with the integer 1.
  garage().OnClickScopeUpgrade();
  EXPECT_EQ(Scope(), 1);
}

TEST_F(Upgrades, TheStatusLineClearsFiveSecondsAfterEachMessageItShows) {
  OpenWithScopeRequired(0);
  garage().OnClickScopeUpgrade();
  StepSeconds(3);
  // Changed behind the open panel: the press reads the stored level afresh, which gives a second,
  // different message 3 seconds after the first.
  prefs().SetInt("Warden PistolScope", 5);
  garage().OnClickScopeUpgrade();
  EXPECT_EQ(Status(), "Max Upgraded.");
  StepSeconds(2.1);  // the first message's clearing also clears the second
  EXPECT_EQ(Status(), "");
}

TEST_F(Upgrades, TheSilencerIsFittedWhenBoughtAndThenSwitchedAtNoCost) {
  prefs().SetInt("CurrentCash", 100);
  OpenWithScopeRequired(0);
  EXPECT_EQ(TextOf(kSilencer + "silencerPriceText"), "Price 100");
  garage().OnClickSilencerUpgrade();
  EXPECT_EQ(Cash(), 0);
  EXPECT_EQ(Spent(), 100);
  // Owning the silencer and having it fitted are two separate keys. Buying sets both, and later
  // presses change only the second.
  EXPECT_EQ(prefs().GetInt("Warden PistolSilencer"), 1);
  EXPECT_EQ(prefs().GetInt("Warden PistolSilencerEnable"), 1);
  EXPECT_TRUE(Shows(kSilencer + "enableSilencer"));
  EXPECT_FALSE(Shows(kSilencer + "disableSilencer"));
  EXPECT_FALSE(Shows(kSilencer + "silencerPriceText"));
  EXPECT_TRUE(Shows("/Stand/Turntable/Warden Pistol/Silencer"));
  // The cash is already 0, so this press can succeed only if switching asks for no payment.
  garage().OnClickSilencerUpgrade();
  EXPECT_EQ(prefs().GetInt("Warden PistolSilencerEnable"), 0);
  EXPECT_FALSE(Shows("/Stand/Turntable/Warden Pistol/Silencer"));
  EXPECT_FALSE(Shows(kSilencer + "enableSilencer"));
  EXPECT_TRUE(Shows(kSilencer + "disableSilencer"));
  garage().OnClickSilencerUpgrade();
  EXPECT_EQ(prefs().GetInt("Warden PistolSilencerEnable"), 1);
  EXPECT_EQ(Cash(), 0);
  EXPECT_EQ(Spent(), 100);
}

TEST_F(Upgrades, ASilencerShortOfCashIsRefusedOnTheStatusLine) {
  // One short of the price of 100.
  prefs().SetInt("CurrentCash", 99);
  OpenWithScopeRequired(0);
  garage().OnClickSilencerUpgrade();
  EXPECT_EQ(Cash(), 99);
  EXPECT_EQ(prefs().GetInt("Warden PistolSilencer"), 0);
  EXPECT_EQ(Status(), "Need More Cash watch video or play previous Level.");
}

}  // namespace
}  // namespace nf::testing
