// Garage: the armory's controller, one per armory scene. It shows one gun of the catalogue
// at a time with its name, prices, lock state and property bars; sells guns, diamonds,
// upgrades, silencers and skins through its panels; recommends a gun for the mission and
// continues to it behind the loading screen; pays the free-cash video. The engine calls its
// hooks; the scene's buttons and the ad service call the rest.
//
// Its operations are spread over one file per concern: garage_display.cpp (opening, the
// display of the gun, the bars, switching guns, the status line), garage_purchases.cpp,
// garage_upgrades.cpp, garage_continue.cpp (recommendation, select and continue),
// garage_skins.cpp and garage_navigation.cpp (back and free cash).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "armory/details.h"
#include "engine/core/component.h"
#include "services/rewarded_video_listener.h"
#include "state/gun_catalogue.h"

namespace nf {

class AudioSource;
class Image;
class Scrollbar;
class Text;
struct AsyncOperation;

class Garage final : public Behaviour, public ArmoryRewardedVideoListener {
 public:
  // ---- scene: the catalogue ----
  GunCatalogue catalogue;                      // the catalogue file; fills details and diamondPrice when created
  std::vector<Ref<GameObject>> garageObjects;  // gun i's model on the stand, in catalogue order

  Ref<AudioSource> buttonClickSound;  // click of every armory button
  int32_t diamondPrice = 0;           // cash price of one diamond (from the catalogue)
  std::vector<Details> details;       // the catalogue; a gun's position is its gun index
  std::vector<Ref<GameObject>> lockedUI;  // shown only while the gun on display is not owned
  Ref<GameObject> selectButton;           // shown only for an owned gun
  Ref<GameObject> gunsScrollViewButtons;  // child i: gun i's list button; its child 0 the highlight, child 3 the badge
  Ref<GameObject> mandatoryUpgradePanel;  // asks for the recommended gun's upgrades
  Ref<GameObject> unlockSound;            // template of the one-shot purchase sound
  Ref<GameObject> upgradeInfoPanel;       // the select button's hint panel
  Ref<GameObject> priceTextObject;        // holder of the price labels; shown only while not owned
  Ref<GameObject> textureParent;          // child i: gun i's skin panel; child k of it skin button k, whose child 0 is its lock
  Ref<Text> priceText;
  Ref<Text> priceInDiamondText;
  Ref<Text> availableCashText;            // refreshed every frame
  Ref<Text> availableDiamondText;         // refreshed every frame
  Ref<Text> mandatoryUpgradeText;
  Ref<Text> mandatoryUpgradeHeadingText;
  Ref<Text> upgradeInfoText;
  Ref<Text> gunName;
  Ref<Scrollbar> scrollBarGuns;

  // ---- state: the gun on display and the recommendation ----
  int32_t selectedIndex = 0;          // gun index on display
  int32_t selectedTextureIndex = 0;   // skin chosen for the gun taken into the mission
  int32_t recommendedGunIndex = 0;    // gun recommended for the mission
  int32_t TextureIndexPurchased = 0;  // skin awaiting purchase confirmation
  // Required levels (whole numbers 0–5) for the mission; also the upgrade buttons' cap.
  float mandatoryUpgradeRequiredScope = 0;
  float mandatoryUpgradeRequiredRange = 0;
  float mandatoryUpgradeRequiredStability = 0;
  float mandatoryUpgradeRequiredMagzine = 0;
  float mandatoryUpgradeRequiredDamage = 0;
  float percentageText = 0;  // overall rating in percent

  // ---- scene: bars and labels ----
  Ref<Image> propertyBar;  // overall bar
  Ref<Text> scope;         // declared; nothing writes them
  Ref<Text> range;
  Ref<Text> stability;
  Ref<Text> magzine;
  Ref<Text> damage;
  Ref<Text> pointsText;          // overall rating, whole percent
  Ref<Image> propertyUpgradeBar;  // overall upgrade bar
  Ref<Image> scopeBar;
  Ref<Image> scopeUpgradeBar;
  Ref<Image> rangeBar;
  Ref<Image> rangeUpgradeBar;
  Ref<Image> stabilityBar;
  Ref<Image> stabilityUpgradeBar;
  Ref<Image> magzineBar;
  Ref<Image> magzineUpgradeBar;
  Ref<Image> damageBar;
  Ref<Image> damageUpgradeBar;

  // ---- scene: the purchase panel ----
  Ref<GameObject> purchasePanel;
  Ref<Text> purchaseTitleText;
  Ref<Text> purchaseStatementText;
  Ref<GameObject> buyYesButton;            // confirms a gun
  Ref<GameObject> buyNoButton;             // declines
  Ref<GameObject> isOkButton;              // acknowledges and closes
  Ref<GameObject> buyYesButtonDiamond;     // confirms a diamond
  Ref<GameObject> buyYesButtonGunTexture;  // confirms a skin
  Ref<Text> rewardedVideoText;             // the status line; each message clears after 5 seconds

  // ---- scene: the upgrade panel ----
  Ref<GameObject> upgradePanel;
  Ref<GameObject> upgradeButton;  // opens the upgrade panel; shown only for an owned gun
  Ref<Text> scopePriceText;
  Ref<Text> scopeLevelText;
  Ref<GameObject> scopeMaxUpgraded;
  Ref<Text> rangePriceText;
  Ref<Text> rangeLevelText;
  Ref<GameObject> rangeMaxUpgraded;
  Ref<Text> stabilityPriceText;
  Ref<Text> stabilityLevelText;
  Ref<GameObject> stabilityMaxUpgraded;
  Ref<Text> magzinePriceText;
  Ref<Text> magzineLevelText;
  Ref<GameObject> magzineMaxUpgraded;
  Ref<Text> damagePriceText;
  Ref<Text> damageLevelText;
  Ref<GameObject> damageMaxUpgraded;
  Ref<Text> silencerPriceText;
  Ref<GameObject> enableSilencer;   // shown while the silencer is fitted
  Ref<GameObject> disableSilencer;  // shown while it is bought but not fitted

  // ---- the loading screen ----
  Ref<GameObject> loadingPanel;
  Ref<Image> loadingBar;
  std::shared_ptr<AsyncOperation> asyncOper;  // state: the mission's load, once continued
  bool videoCheck = false;                    // state: a free-cash video was asked for and not yet refused

  // ---- opening and the display (garage_display.cpp) ----
  void Awake() override;  // takes the catalogue
  void Start() override;  // opening the armory
  void Update() override;
  void LockHandler();
  void LockUIHandler();
  void SetLockedUI(bool SetAs);
  void SetGunProperties();
  void OnClickGunButton(int32_t GunIndex);
  void OnClickNextButton();
  void OnClickPreviousButton();
  void PlayButtonClick();
  Sequence WaitForRewardedVideo();

  // ---- buying guns and diamonds (garage_purchases.cpp) ----
  void OnClickBuy();
  void OnBuyYes();
  void OnClickDiamond();
  void OnBuyYesDiamond();
  void OnBuyNo();
  void PlayUnlockSound();

  // ---- upgrades and the silencer (garage_upgrades.cpp) ----
  void OnClickUpgrade();
  void OnClickUpgradeBack();
  void UpgradeUIHandler();
  void OnClickScopeUpgrade();
  void OnClickRangeUpgrade();
  void OnClickStabilityUpgrade();
  void OnClickMagzineUpgrade();
  void OnClickDamageUpgrade();
  void OnClickSilencerUpgrade();

  // ---- recommendation, select and continue (garage_continue.cpp) ----
  void RecommendGun();
  void SetMandatoryUpgradeValues(float scopeF, float rangeF, float stabilityF, float magzineF, float damageF);
  void OnClickmandatoryUpgradePanelOk();
  void OnClickSelect();
  void OnClickSelectaAndContinue();
  void OnClickSelectaAndContinueOk();
  Sequence LoadLevelLoadingProgress(int32_t a);

  // ---- skins (garage_skins.cpp) ----
  void OnClickGunTextureButton(int32_t TextureIndex);
  void OnBuyYesTexture();
  void TextureLockUIHandler();
  void TextureLockUIHandlerStart();
  void SetTextureOfGunStart();

  // ---- back and free cash (garage_navigation.cpp) ----
  void OnClickBack();
  void OnClickWatchVideoFreeCoins();
  void GiveRewardedVideoReward() override;
  void VideoNotAvailable() override;
  void WatchFullVideo() override;

  // The gun on display, or null when the catalogue has no gun at selectedIndex.
  const Details* SelectedGun() const;
  // Whether the player could step past the recommendation: every required level of the
  // recommended gun is reached.
  bool RecommendedGunMeetsRequirements() const;

 private:
  // What the purchase panel's confirm button will buy. A confirmation is honoured once:
  // the state goes back to None when it is carried out or declined, so a second tap on a
  // stale confirm button pays nothing.
  enum class PendingPurchase { None, Gun, Diamond, Texture };

  // Shows `message` on the status line and schedules its clearing.
  void ShowStatus(const std::string& message);
  // Sets the purchase panel's texts and shows exactly the buttons listed.
  void SetPurchasePanel(const std::string& title, const std::string& statement,
                        std::initializer_list<const Ref<GameObject>*> shownButtons);
  // Buys one level of property `property` (the order of UpgradeProperties()).
  void BuyUpgrade(int property);
  // The skin panel, model and list button of gun `index`, or null.
  GameObject* SkinPanel(int32_t index) const;
  GameObject* GunListButtonChild(int32_t index, int child) const;
  void SetModelActive(int32_t index, bool active);
  // Shows the silencer part of gun `index`'s model while its silencer is fitted.
  void ShowSilencerOnModel(int32_t index);
  // Whether gun `index`'s stored owned flag reads exactly 1.
  bool IsOwned(int32_t index) const;
  int32_t StoredCash() const;
  int32_t StoredDiamonds() const;

  PendingPurchase pendingPurchase_ = PendingPurchase::None;
  // A free-cash video was asked for in this visit and has not paid yet. Only such a
  // request is paid: a video the mission asked for (a revive) that finishes after the
  // player has come to the armory pays nothing here.
  bool freeCashRequested_ = false;
};

}  // namespace nf
