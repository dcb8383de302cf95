/*
 * Tells the type registry about three armory component types, each under a string name together
 * with the members that are to be found by name. RegisterArmoryTypes hands the registry one lambda
 * per type, and each lambda fills the TypeBuilder it is given with pointers to members, so no live
 * object is touched and the lambdas share no state. Turntable and GunListEntry give fields alone;
 * Garage gives its fields and then its handlers. The function has to run before anything looks
 * these types up in that registry.
 */
#include "armory/register_armory_types.h"

#include "armory/garage.h"
#include "armory/gun_list_entry.h"
#include "armory/turntable.h"
#include "engine/audio/audio_source.h"
#include "engine/core/type_registry.h"
#include "engine/ui/image.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/text.h"

namespace nf {

// The strings are independent of the C++ names: the compiler checks that a member such as
// &Garage::magzine exists, but not that the text beside it matches. After a member is renamed, the
// old string still compiles and still serves data written with it. At present each string equals
// its member's name, letter case and odd spellings included, as in TextureIndexPurchased,
// OnClickSelectaAndContinue and OnClickmandatoryUpgradePanelOk. Tidying the spelling in a string
// alone would break any lookup that still uses the old one.
void RegisterArmoryTypes(TypeRegistry& types) {
  // Fields in declaration order; the catalogue fills details and diamondPrice, and
  // asyncOper is run state, so neither is scene data.
  types.Register<Turntable>("Turntable", [](TypeBuilder<Turntable>& t) {
    // The pointer to member carries the field's type, so that type is not stated here and follows
    // the class declaration when it changes.
    t.Field("degreesPerSecond", &Turntable::degreesPerSecond);
  });
  // LateUpdate has no entry because it overrides a virtual method and can be called through the
  // base class without a name. kOwnedText is a static constant, so there is no value per object to
  // register.
  types.Register<GunListEntry>("GunListEntry", [](TypeBuilder<GunListEntry>& t) {
    // The entry needs both fields: without priceLabel its LateUpdate returns at once, and gunName
    // has to equal the gun's name in the catalogue, under which OnBuyYes stores the owned flag, or
    // the label keeps its price. The header only forward-declares Text; the full type comes from
    // text.h above.
    t.Field("gunName", &GunListEntry::gunName).Field("priceLabel", &GunListEntry::priceLabel);
  });
  // pendingPurchase_ and freeCashRequested_ have no entry, so the guards on purchases and rewards
  // are not scene data. TextureIndexPurchased and videoCheck are listed, but a value given to them
  // does not by itself sell or pay anything: OnBuyYesTexture tests pendingPurchase_ first, and
  // GiveRewardedVideoReward tests freeCashRequested_.
  types.Register<Garage>("Garage", [](TypeBuilder<Garage>& t) {
    // All the entries form one chained expression, so a new field goes in at the place of its
    // declaration and the semicolon stays after the last Method. Helpers with internal arguments,
    // such as BuyUpgrade and SetPurchasePanel, are not listed; the five upgrade handlers that call
    // BuyUpgrade are. Each upgradable property brings a price label, a level label and a marker,
    // which UpgradeUIHandler reaches through UpgradeProperties(). It skips a null reference
    // without a message, so an entry forgotten here can show up merely as a label that does not
    // change.
    t.Field("catalogue", &Garage::catalogue)
        .Field("garageObjects", &Garage::garageObjects)
        .Field("buttonClickSound", &Garage::buttonClickSound)
        .Field("lockedUI", &Garage::lockedUI)
        .Field("selectButton", &Garage::selectButton)
        .Field("gunsScrollViewButtons", &Garage::gunsScrollViewButtons)
        .Field("mandatoryUpgradePanel", &Garage::mandatoryUpgradePanel)
        .Field("unlockSound", &Garage::unlockSound)
        .Field("upgradeInfoPanel", &Garage::upgradeInfoPanel)
        .Field("priceTextObject", &Garage::priceTextObject)
        .Field("textureParent", &Garage::textureParent)
        .Field("priceText", &Garage::priceText)
        .Field("priceInDiamondText", &Garage::priceInDiamondText)
        .Field("availableCashText", &Garage::availableCashText)
        .Field("availableDiamondText", &Garage::availableDiamondText)
        .Field("mandatoryUpgradeText", &Garage::mandatoryUpgradeText)
        .Field("mandatoryUpgradeHeadingText", &Garage::mandatoryUpgradeHeadingText)
        .Field("upgradeInfoText", &Garage::upgradeInfoText)
        .Field("gunName", &Garage::gunName)
        .Field("scrollBarGuns", &Garage::scrollBarGuns)
        .Field("selectedIndex", &Garage::selectedIndex)
        .Field("selectedTextureIndex", &Garage::selectedTextureIndex)
        .Field("recommendedGunIndex", &Garage::recommendedGunIndex)
        .Field("TextureIndexPurchased", &Garage::TextureIndexPurchased)
        .Field("mandatoryUpgradeRequiredScope", &Garage::mandatoryUpgradeRequiredScope)
        .Field("mandatoryUpgradeRequiredRange", &Garage::mandatoryUpgradeRequiredRange)
        .Field("mandatoryUpgradeRequiredStability", &Garage::mandatoryUpgradeRequiredStability)
        .Field("mandatoryUpgradeRequiredMagzine", &Garage::mandatoryUpgradeRequiredMagzine)
        .Field("mandatoryUpgradeRequiredDamage", &Garage::mandatoryUpgradeRequiredDamage)
        .Field("percentageText", &Garage::percentageText)
        .Field("propertyBar", &Garage::propertyBar)
        .Field("scope", &Garage::scope)
        .Field("range", &Garage::range)
        .Field("stability", &Garage::stability)
        .Field("magzine", &Garage::magzine)
        .Field("damage", &Garage::damage)
        .Field("pointsText", &Garage::pointsText)
        .Field("propertyUpgradeBar", &Garage::propertyUpgradeBar)
        .Field("scopeBar", &Garage::scopeBar)
        .Field("scopeUpgradeBar", &Garage::scopeUpgradeBar)
        .Field("rangeBar", &Garage::rangeBar)
        .Field("rangeUpgradeBar", &Garage::rangeUpgradeBar)
        .Field("stabilityBar", &Garage::stabilityBar)
        .Field("stabilityUpgradeBar", &Garage::stabilityUpgradeBar)
        .Field("magzineBar", &Garage::magzineBar)
        .Field("magzineUpgradeBar", &Garage::magzineUpgradeBar)
        .Field("damageBar", &Garage::damageBar)
        .Field("damageUpgradeBar", &Garage::damageUpgradeBar)
        .Field("purchasePanel", &Garage::purchasePanel)
        .Field("purchaseTitleText", &Garage::purchaseTitleText)
        .Field("purchaseStatementText", &Garage::purchaseStatementText)
        .Field("buyYesButton", &Garage::buyYesButton)
        .Field("buyNoButton", &Garage::buyNoButton)
        .Field("isOkButton", &Garage::isOkButton)
        .Field("buyYesButtonDiamond", &Garage::buyYesButtonDiamond)
        .Field("buyYesButtonGunTexture", &Garage::buyYesButtonGunTexture)
        .Field("rewardedVideoText", &Garage::rewardedVideoText)
        .Field("upgradePanel", &Garage::upgradePanel)
        .Field("upgradeButton", &Garage::upgradeButton)
        .Field("scopePriceText", &Garage::scopePriceText)
        .Field("scopeLevelText", &Garage::scopeLevelText)
        .Field("scopeMaxUpgraded", &Garage::scopeMaxUpgraded)
        .Field("rangePriceText", &Garage::rangePriceText)
        .Field("rangeLevelText", &Garage::rangeLevelText)
        .Field("rangeMaxUpgraded", &Garage::rangeMaxUpgraded)
        .Field("stabilityPriceText", &Garage::stabilityPriceText)
        .Field("stabilityLevelText", &Garage::stabilityLevelText)
        .Field("stabilityMaxUpgraded", &Garage::stabilityMaxUpgraded)
        .Field("magzinePriceText", &Garage::magzinePriceText)
        .Field("magzineLevelText", &Garage::magzineLevelText)
        .Field("magzineMaxUpgraded", &Garage::magzineMaxUpgraded)
        .Field("damagePriceText", &Garage::damagePriceText)
        .Field("damageLevelText", &Garage::damageLevelText)
        .Field("damageMaxUpgraded", &Garage::damageMaxUpgraded)
        .Field("silencerPriceText", &Garage::silencerPriceText)
        .Field("enableSilencer", &Garage::enableSilencer)
        .Field("disableSilencer", &Garage::disableSilencer)
        .Field("loadingPanel", &Garage::loadingPanel)
        .Field("loadingBar", &Garage::loadingBar)
        .Field("videoCheck", &Garage::videoCheck)
        .Method("LockHandler", &Garage::LockHandler)
        .Method("LockUIHandler", &Garage::LockUIHandler)
        .Method("SetGunProperties", &Garage::SetGunProperties)
        .Method("OnClickGunButton", &Garage::OnClickGunButton)
        .Method("OnClickNextButton", &Garage::OnClickNextButton)
        .Method("OnClickPreviousButton", &Garage::OnClickPreviousButton)
        .Method("PlayButtonClick", &Garage::PlayButtonClick)
        .Method("OnClickBuy", &Garage::OnClickBuy)
        .Method("OnBuyYes", &Garage::OnBuyYes)
        .Method("OnClickDiamond", &Garage::OnClickDiamond)
        .Method("OnBuyYesDiamond", &Garage::OnBuyYesDiamond)
        .Method("OnBuyNo", &Garage::OnBuyNo)
        .Method("PlayUnlockSound", &Garage::PlayUnlockSound)
        .Method("OnClickUpgrade", &Garage::OnClickUpgrade)
        .Method("OnClickUpgradeBack", &Garage::OnClickUpgradeBack)
        .Method("UpgradeUIHandler", &Garage::UpgradeUIHandler)
        .Method("OnClickScopeUpgrade", &Garage::OnClickScopeUpgrade)
        .Method("OnClickRangeUpgrade", &Garage::OnClickRangeUpgrade)
        .Method("OnClickStabilityUpgrade", &Garage::OnClickStabilityUpgrade)
        .Method("OnClickMagzineUpgrade", &Garage::OnClickMagzineUpgrade)
        .Method("OnClickDamageUpgrade", &Garage::OnClickDamageUpgrade)
        .Method("OnClickSilencerUpgrade", &Garage::OnClickSilencerUpgrade)
        .Method("RecommendGun", &Garage::RecommendGun)
        .Method("OnClickmandatoryUpgradePanelOk", &Garage::OnClickmandatoryUpgradePanelOk)
        .Method("OnClickSelect", &Garage::OnClickSelect)
        .Method("OnClickSelectaAndContinue", &Garage::OnClickSelectaAndContinue)
        .Method("OnClickSelectaAndContinueOk", &Garage::OnClickSelectaAndContinueOk)
        .Method("OnClickGunTextureButton", &Garage::OnClickGunTextureButton)
        .Method("OnBuyYesTexture", &Garage::OnBuyYesTexture)
        .Method("TextureLockUIHandler", &Garage::TextureLockUIHandler)
        .Method("TextureLockUIHandlerStart", &Garage::TextureLockUIHandlerStart)
        .Method("SetTextureOfGunStart", &Garage::SetTextureOfGunStart)
        .Method("OnClickBack", &Garage::OnClickBack)
        .Method("OnClickWatchVideoFreeCoins", &Garage::OnClickWatchVideoFreeCoins)
        .Method("GiveRewardedVideoReward", &Garage::GiveRewardedVideoReward)
        .Method("VideoNotAvailable", &Garage::VideoNotAvailable)
        .Method("WatchFullVideo", &Garage::WatchFullVideo);
  });
}

}  // namespace nf
