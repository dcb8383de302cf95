// Buying guns and diamonds through the purchase panel: every state of the panel with its
// exact texts and buttons, the purchase itself, declining, and confirmations that must not
// pay twice or pay for nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/armory/armory_fixture.h"

namespace nf::testing {
namespace {

// Walks the purchase panel through offers, refusals, confirmations and declines, and reads the
// outcome from the panel's texts and the stored profile. A test stores cash and diamonds, opens
// the armory, shows a gun or asks for a diamond, and then confirms or declines. Confirmations are
// sent either through a button or straight to the garage; the direct calls stand for taps that
// arrive late, twice or without an offer. Cash, diamonds, ownership and the spent total must then
// agree with a single valid purchase or with none.
const std::string kPanel = "/ArmoryCanvas/purchasePanel";
const std::string kFrame = kPanel + "/Frame/";
// ShownButtons reports names in this order, and the tests compare whole vectors, so expected lists
// must follow it: "buyNoButton" comes before "buyYesButtonDiamond".
const std::vector<std::string> kPanelButtons = {"buyYesButton", "buyNoButton", "isOkButton", "buyYesButtonDiamond",
                                                "buyYesButtonGunTexture"};

class Purchases : public ArmoryFixture {
 protected:
  // The panel's buttons that show, by name.
  std::vector<std::string> ShownButtons() {
    std::vector<std::string> shown;
    for (const std::string& name : kPanelButtons) {
      if (Shows(kFrame + name)) shown.push_back(name);
    }
    return shown;
  }
  std::string Title() { return TextOf(kFrame + "purchaseTitleText"); }
  std::string Statement() { return TextOf(kFrame + "purchaseStatementText"); }
  void ShowGun(int gun) { garage().OnClickGunButton(gun); }
};

struct GunCase {
  const char* what;
  int gun;  // 1: 250 cash and 1 diamond; 2: 1500 cash and 2 diamonds
  int cash;
  int diamonds;
  const char* title;
  const char* statement;
  std::vector<std::string> buttons;
};

TEST_F(Purchases, TheGunPanelNamesWhatIsMissingOrAsksForConfirmation) {
  // The shortfalls follow from the prices. Gun 2 with 1350 cash lacks 1500 - 1350 = 150, and with
  // no diamonds lacks 2. Gun 1 with 100 cash lacks 250 - 100 = 150. Holding exactly the price is
  // enough, as the first case shows.
  const std::vector<GunCase> cases = {
      {"cash and diamonds exactly the prices", 1, 250, 1, "Confirmation!", "Are you sure you want to purchase this Gun?",
       {"buyYesButton", "buyNoButton"}},
      {"150 cash and 2 diamonds short", 2, 1350, 0, "Insufficient Cash And Diamond",
       "You need 150 More Cash and 2 Diamond to purchase this Gun.", {"isOkButton"}},
      {"cash short only", 1, 100, 1, "Insufficient Cash",
       "You need 150 more cash to purchase this Gun. watch video or play previous Level.", {"isOkButton"}},
      {"one diamond short", 2, 1500, 1, "Insufficient Diamond", "You need 1 more Diamond to purchase this Gun.",
       {"isOkButton"}},
  };
  NotFirstVisit();
  Open(1);
  for (const GunCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The balance changes while the armory stays open, so the panel has to work from the values
    // stored at the moment of the click.
    prefs().SetInt("CurrentCash", c.cash);
    prefs().SetInt("Diamond", c.diamonds);
    ShowGun(c.gun);
    garage().OnClickBuy();
    EXPECT_TRUE(Shows(kPanel));
    EXPECT_EQ(Title(), c.title);
    EXPECT_EQ(Statement(), c.statement);
    EXPECT_EQ(ShownButtons(), c.buttons);
    // Called directly because the refusing states do not show the decline button; it must close
    // the panel in those states too.
    garage().OnBuyNo();
    EXPECT_FALSE(Shows(kPanel));
    EXPECT_EQ(Cash(), c.cash);
    EXPECT_EQ(Diamonds(), c.diamonds);
  }
}

TEST_F(Purchases, BuyingAGunPaysBothPricesOwnsItAndGivesOneDiamondBack) {
  NotFirstVisit();
  prefs().SetInt("CurrentCash", 1600);
  prefs().SetInt("Diamond", 3);
  Open(1);
  ShowGun(2);
  // Hidden before the purchase, which gives meaning to the check further down that it shows
  // afterwards.
  EXPECT_FALSE(Shows(Ui("selectButton")));
  garage().OnClickBuy();
  Click(kFrame + "buyYesButton");
  EXPECT_EQ(Cash(), 100);
  // One of the two diamonds paid comes back, so the balance goes from 3 to 2.
  EXPECT_EQ(Diamonds(), 3 - 2 + 1);
  EXPECT_EQ(prefs().GetInt("Reaper Shotgun"), 1);
  EXPECT_EQ(Spent(), 1500);
  EXPECT_EQ(Title(), "Congratulations!");
  EXPECT_EQ(Statement(), "Gun purchased Sucessfully.");
  EXPECT_EQ(ShownButtons(), std::vector<std::string>{"isOkButton"});
  EXPECT_TRUE(Shows(Ui("selectButton")));
  EXPECT_TRUE(Shows(Ui("upgradeButton")));
  EXPECT_TRUE(Shows(Ui("skinsPanel/textureParent/skinPanel2")));
  EXPECT_FALSE(Shows(Ui("priceTextObject")));
  // The gun list shows the purchase from the next frame; the others keep their prices.
  const std::string list = Ui("gunList/gunsScrollViewButtons/");
  EXPECT_EQ(TextOf(list + "gunButton2/Kind"), "Price 1500");
  Step();
  EXPECT_EQ(TextOf(list + "gunButton2/Kind"), "Owned");
  EXPECT_EQ(TextOf(list + "gunButton0/Kind"), "Owned");
  EXPECT_EQ(TextOf(list + "gunButton1/Kind"), "Price 250");
}

TEST_F(Purchases, ASecondConfirmationOfTheSameOfferPaysNothing) {
  NotFirstVisit();
  // Enough for two payments of 250, and the diamond returned by the first purchase would cover a
  // second one. Lack of funds therefore cannot be what stops the repeated confirmation.
  prefs().SetInt("CurrentCash", 600);
  prefs().SetInt("Diamond", 1);
  Open(1);
  ShowGun(1);
  garage().OnClickBuy();
  garage().OnBuyYes();
  garage().OnBuyYes();
  EXPECT_EQ(Cash(), 350);
  EXPECT_EQ(Diamonds(), 1);
  EXPECT_EQ(Spent(), 250);
}

TEST_F(Purchases, AConfirmationWhoseCashHasGoneChargesNothingAndNamesTheShortfall) {
  NotFirstVisit();
  prefs().SetInt("CurrentCash", 250);
  prefs().SetInt("Diamond", 1);
  Open(1);
  ShowGun(1);
  garage().OnClickBuy();
  // The cash drops between the offer and its confirmation, so the price must be checked again when
  // confirming: 200 no longer covers 250.
  prefs().SetInt("CurrentCash", 200);
  garage().OnBuyYes();
  EXPECT_EQ(Cash(), 200);
  EXPECT_EQ(Diamonds(), 1);
  EXPECT_NE(prefs().GetInt("Rampart Rifle"), 1);
  EXPECT_EQ(Title(), "Insufficient Cash");
}

TEST_F(Purchases, DecliningChangesNothingInTheProfile) {
  NotFirstVisit();
  // Covers the price of 250, so the stale confirmation below must fail because the offer was
  // declined and not for want of cash.
  prefs().SetInt("CurrentCash", 300);
  prefs().SetInt("Diamond", 1);
  Open(1);
  ShowGun(1);
  garage().OnClickBuy();
  Click(kFrame + "buyNoButton");
  garage().OnBuyYes();  // a stale confirm after declining
  EXPECT_EQ(Cash(), 300);
  EXPECT_EQ(Diamonds(), 1);
  EXPECT_EQ(Spent(), 0);
  EXPECT_NE(prefs().GetInt("Rampart Rifle"), 1);
}

TEST_F(Purchases, TheDiamondPanelAndADiamondBoughtWithExactCash) {
  NotFirstVisit();
  // One below the diamond's price of 500, which gives the "1 more cash" in the statement.
  prefs().SetInt("CurrentCash", 499);
  prefs().SetInt("Diamond", 2);
  Open(1);
  garage().OnClickDiamond();
  EXPECT_EQ(Title(), "Insufficient Cash");
  EXPECT_EQ(Statement(), "You need 1 more cash to purchase 1 Diamond watch video or play previous Level.");
  EXPECT_EQ(ShownButtons(), std::vector<std::string>{"isOkButton"});
  garage().OnBuyYesDiamond();  // never offered
  EXPECT_EQ(Cash(), 499);

  // The refusal is still on the panel here; asking again must replace it with an offer based on
  // the new balance.
  prefs().SetInt("CurrentCash", 500);
  garage().OnClickDiamond();
  EXPECT_EQ(Title(), "Confirmation!");
  EXPECT_EQ(Statement(), "Are you sure you want to purchase Diamond? Price per Diamond is 500");
  // The extra parentheses keep the preprocessor from splitting the braced list at its comma into
  // separate macro arguments.
  EXPECT_EQ(ShownButtons(), (std::vector<std::string>{"buyNoButton", "buyYesButtonDiamond"}));
  Click(kFrame + "buyYesButtonDiamond");
  garage().OnBuyYesDiamond();  // a second tap
  EXPECT_EQ(Cash(), 0);
  // The first confirmation takes the balance from 2 to 3. A result of 4 would mean that the second
  // tap handed out a diamond with no cash left to pay for it.
  EXPECT_EQ(Diamonds(), 3);
  EXPECT_EQ(Spent(), 500);
  EXPECT_EQ(Title(), "Congratulations!");
  EXPECT_EQ(Statement(), "1 Diamond purchased Sucessfully.");
}

TEST_F(Purchases, ThePurchaseSoundIsACopyRemovedAfterSixSeconds) {
  NotFirstVisit();
  prefs().SetInt("CurrentCash", 500);
  Open(1);
  garage().OnClickDiamond();
  garage().OnBuyYesDiamond();
  Step();
  EXPECT_NE(world().Find("Unlock Sound"), nullptr);
  // Slightly more than six seconds, so that the frame which removes the sound has run.
  StepSeconds(6.1);
  EXPECT_EQ(world().Find("Unlock Sound"), nullptr);
}

}  // namespace
}  // namespace nf::testing
