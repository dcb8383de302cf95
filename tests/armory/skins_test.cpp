// Skins: choosing owned skins, buying locked ones through the purchase panel, the lock
// icons, the chosen skin on the model, and the choice stored for the gun taken along.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/render/mesh_renderer.h"
#include "tests/armory/armory_fixture.h"

namespace nf::testing {
namespace {

// Follows a skin from its button in the armory to the gun's model and the stored profile. Each
// test stores ownership and cash before opening on the rifle, because the lock icons and the
// displayed skin are checked right after opening. An owned skin is applied at once, while a locked
// one goes through the purchase panel and becomes the chosen skin only when its payment succeeds.
// The choice is a single index on the garage, shared by the guns, and is stored under a gun's name
// when that gun is selected.
const std::string kFrame = "/ArmoryCanvas/purchasePanel/Frame/";

class Skins : public ArmoryFixture {
 protected:
  // Mission 6 recommends the rifle; the player owns it. Its skins cost 250 and 500.
  void OpenOnTheRifle(int cash) {
    NotFirstVisit();
    prefs().SetInt("Rampart Rifle", 1);
    prefs().SetInt("CurrentCash", cash);
    Open(6);
  }
  // Gun 1 and skin 2 give the path ending in "skinPanel1/skinButton2"; both numbers count from
  // zero.
  std::string SkinButton(int gun, int skin) {
    return Ui("skinsPanel/textureParent/skinPanel" + std::to_string(gun) + "/skinButton" + std::to_string(skin));
  }
  // The texture the rifle's model shows on its finish.
  const Texture* RifleFinish() {
    // One part is enough to read the rifle's finish. The result is a pointer, so comparing it with
    // RifleSkin asks for the very same texture object, not one that looks alike.
    MeshRenderer* handguard = Object("/Stand/Turntable/Rampart Rifle/Handguard").GetComponent<MeshRenderer>();
    return handguard->sharedMaterial()->mainTexture.get();
  }
  const Texture* RifleSkin(int skin) { return garage().details[1].GunTexture[static_cast<size_t>(skin)].texture.get(); }
};

TEST_F(Skins, SkinButtonZeroChoosesTheDefaultWithoutAPanelOrACharge) {
  OpenOnTheRifle(1000);
  // Starts from another skin so that the 0 expected after the click is a real change and not the
  // value left from opening.
  garage().selectedTextureIndex = 2;
  Click(SkinButton(1, 0));
  EXPECT_EQ(garage().selectedTextureIndex, 0);
  EXPECT_FALSE(Shows(Ui("purchasePanel")));
  EXPECT_EQ(Cash(), 1000);
}

TEST_F(Skins, AnOwnedSkinIsChosenAtOnceAndShowsOnTheModel) {
  // An owned skin is stored as 1 under the gun's name, "Texture" and the skin's number. With zero
  // cash in this test, choosing it must cost nothing.
  prefs().SetInt("Rampart RifleTexture1", 1);
  OpenOnTheRifle(0);
  EXPECT_FALSE(Shows(SkinButton(1, 1) + "/Lock"));
  EXPECT_TRUE(Shows(SkinButton(1, 2) + "/Lock"));
  EXPECT_EQ(RifleFinish(), RifleSkin(0));
  Click(SkinButton(1, 1));
  EXPECT_EQ(garage().selectedTextureIndex, 1);
  EXPECT_FALSE(Shows(Ui("purchasePanel")));
  EXPECT_EQ(RifleFinish(), RifleSkin(1));
}

TEST_F(Skins, CashEqualToThePriceBuysTheSkinAndChoosesIt) {
  OpenOnTheRifle(250);
  Click(SkinButton(1, 1));
  EXPECT_EQ(TextOf(kFrame + "purchaseTitleText"), "Confirmation!");
  EXPECT_EQ(TextOf(kFrame + "purchaseStatementText"), "Are you sure you want to purchase Texture? Texture Price is 250");
  EXPECT_TRUE(Shows(kFrame + "buyYesButtonGunTexture"));
  EXPECT_TRUE(Shows(kFrame + "buyNoButton"));
  EXPECT_FALSE(Shows(kFrame + "buyYesButton"));
  Click(kFrame + "buyYesButtonGunTexture");
  // The balance and the spent total below must still show a single payment of 250.
  garage().OnBuyYesTexture();  // a second tap
  EXPECT_EQ(Cash(), 0);
  EXPECT_EQ(Spent(), 250);
  EXPECT_EQ(prefs().GetInt("Rampart RifleTexture1"), 1);
  EXPECT_EQ(garage().selectedTextureIndex, 1);
  EXPECT_FALSE(Shows(SkinButton(1, 1) + "/Lock"));
  EXPECT_EQ(TextOf(kFrame + "purchaseTitleText"), "Congratulations!");
  EXPECT_EQ(TextOf(kFrame + "purchaseStatementText"), "Texture purchased Sucessfully.");
  EXPECT_EQ(RifleFinish(), RifleSkin(1));
}

TEST_F(Skins, ASkinThreeHundredShortOfFiveHundredIsRefusedAndNothingIsStored) {
  // The skin costs 500, so 500 - 200 = 300 is missing.
  OpenOnTheRifle(200);
  Click(SkinButton(1, 2));
  EXPECT_EQ(TextOf(kFrame + "purchaseTitleText"), "Insufficient Cash");
  EXPECT_EQ(TextOf(kFrame + "purchaseStatementText"),
            "You need 300 more cash to purchase this Texture watch video or play previous Level.Texture Price is 500");
  EXPECT_TRUE(Shows(kFrame + "isOkButton"));
  EXPECT_FALSE(Shows(kFrame + "buyYesButtonGunTexture"));
  // Confirms although the button is hidden; without an offer it must neither charge nor unlock.
  garage().OnBuyYesTexture();
  EXPECT_EQ(Cash(), 200);
  EXPECT_EQ(prefs().GetInt("Rampart RifleTexture2"), 0);
  EXPECT_EQ(garage().selectedTextureIndex, 0);
}

TEST_F(Skins, DecliningLeavesTheChosenSkinAsItWas) {
  prefs().SetInt("Rampart RifleTexture1", 1);
  OpenOnTheRifle(1000);
  // Chooses skin 1 first, so that declining skin 2 can be told apart from falling back to the
  // default 0. The 1000 cash would have covered the price.
  Click(SkinButton(1, 1));
  Click(SkinButton(1, 2));
  Click(kFrame + "buyNoButton");
  EXPECT_EQ(garage().selectedTextureIndex, 1);
  EXPECT_EQ(Cash(), 1000);
  EXPECT_EQ(prefs().GetInt("Rampart RifleTexture2"), 0);
}

TEST_F(Skins, AChoiceMadeOnOneGunIsStoredForTheGunTakenAlong) {
  prefs().SetInt("Rampart RifleTexture2", 1);
  OpenOnTheRifle(0);
  Click(SkinButton(1, 2));
  garage().OnClickGunButton(0);
  garage().OnClickSelectaAndContinue();
  EXPECT_EQ(prefs().GetInt("SelectedVehicle"), 0);
  // The index 2 was picked on the rifle, yet it is stored under the pistol, because the pistol is
  // the gun on display when select is pressed.
  EXPECT_EQ(prefs().GetInt("Warden PistolSelectedTexturePref"), 2);
}

TEST_F(Skins, AStoredSkinTheGunDoesNotHaveShowsTheDefault) {
  // The rifle's skins are numbered 0 to 2, so 7 is out of range and must not be used as an index.
  prefs().SetInt("Rampart RifleSelectedTexturePref", 7);
  OpenOnTheRifle(0);
  EXPECT_EQ(RifleFinish(), RifleSkin(0));
  EXPECT_TRUE(LogHas("Rampart Rifle has no skin 7; it shows skin 0"));
}

TEST_F(Skins, SteppingToAGunNotOwnedHidesTheSkinsAndSellsNoneForIt) {
  OpenOnTheRifle(1000);
  // Moves from gun 1 to gun 2, which is not owned, so neither gun's skin panel may remain visible.
  garage().OnClickNextButton();
  EXPECT_FALSE(Shows(Ui("skinsPanel/textureParent/skinPanel1")));
  EXPECT_FALSE(Shows(Ui("skinsPanel/textureParent/skinPanel2")));
  // Calls the handler directly, since the hidden panel offers no button to click.
  garage().OnClickGunTextureButton(1);
  EXPECT_FALSE(Shows(Ui("purchasePanel")));
  EXPECT_EQ(Cash(), 1000);
}

}  // namespace
}  // namespace nf::testing
