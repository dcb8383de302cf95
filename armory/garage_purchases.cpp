// Garage, buying guns and diamonds: the purchase panel's states, the confirm and decline
// buttons, the purchase sound and the running total of cash spent.
//
// A confirmation is carried out only for the offer the panel made (pendingPurchase_) and
// only while the funds still cover it: a second tap on a confirm button, or a confirm with
// funds that have gone meanwhile, charges nothing, so no purchase takes cash without giving
// what it sold and no counter goes below zero.
#include <string>

#include "armory/garage.h"
#include "engine/core/world.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/text.h"
#include "state/cash.h"
#include "state/profile_keys.h"

namespace nf {

namespace {

constexpr float kUnlockSoundSeconds = 6.0f;  // the purchase sound's copy is removed after this

}  // namespace

void Garage::SetPurchasePanel(const std::string& title, const std::string& statement,
                              std::initializer_list<const Ref<GameObject>*> shownButtons) {
  if (purchaseTitleText) purchaseTitleText->text = title;
  if (purchaseStatementText) purchaseStatementText->text = statement;
  for (const Ref<GameObject>* button :
       {&buyYesButton, &buyNoButton, &isOkButton, &buyYesButtonDiamond, &buyYesButtonGunTexture}) {
    bool shown = false;
    for (const Ref<GameObject>* listed : shownButtons) shown = shown || listed == button;
    if (*button) (*button)->SetActive(shown);
  }
}

void Garage::OnClickBuy() {
  PlayButtonClick();
  const Details* gun = SelectedGun();
  if (!gun) return;
  const int32_t cash = StoredCash();
  const int32_t diamonds = StoredDiamonds();
  const bool cashSuffices = cash >= gun->price;
  const bool diamondsSuffice = diamonds >= gun->priceInDiamond;
  // Shortfalls are computed in 64 bits: a price minus a deep debt does not overflow.
  const std::string cashShort = std::to_string(int64_t{gun->price} - cash);
  const std::string diamondsShort = std::to_string(int64_t{gun->priceInDiamond} - diamonds);
  pendingPurchase_ = PendingPurchase::None;
  if (cashSuffices && diamondsSuffice) {
    SetPurchasePanel("Confirmation!", "Are you sure you want to purchase this Gun?", {&buyYesButton, &buyNoButton});
    pendingPurchase_ = PendingPurchase::Gun;
  } else if (!cashSuffices && !diamondsSuffice) {
    SetPurchasePanel("Insufficient Cash And Diamond",
                     "You need " + cashShort + " More Cash and " + diamondsShort + " Diamond to purchase this Gun.",
                     {&isOkButton});
  } else if (!cashSuffices) {
    SetPurchasePanel("Insufficient Cash",
                     "You need " + cashShort + " more cash to purchase this Gun. watch video or play previous Level.",
                     {&isOkButton});
  } else {
    SetPurchasePanel("Insufficient Diamond", "You need " + diamondsShort + " more Diamond to purchase this Gun.",
                     {&isOkButton});
  }
  if (purchasePanel) purchasePanel->SetActive(true);
}

void Garage::OnBuyYes() {
  PlayButtonClick();
  if (pendingPurchase_ != PendingPurchase::Gun) return;
  const Details* gun = SelectedGun();
  if (!gun) return;
  if (IsOwned(selectedIndex)) {
    // Owned already: nothing is sold twice.
    pendingPurchase_ = PendingPurchase::None;
    if (purchasePanel) purchasePanel->SetActive(false);
    return;
  }
  if (StoredCash() < gun->price || StoredDiamonds() < gun->priceInDiamond) {
    OnClickBuy();
    return;
  }
  pendingPurchase_ = PendingPurchase::None;
  PlayerPrefs& prefs = world().prefs();
  prefs.SetInt(ProfileKeys::CurrentCash, AddCash(StoredCash(), -gun->price));
  prefs.SetInt(ProfileKeys::Diamond, AddCash(StoredDiamonds(), -gun->priceInDiamond));
  prefs.SetInt(ProfileKeys::GunOwned(gun->name), 1);
  LockUIHandler();
  // Every gun bought gives one diamond back.
  prefs.SetInt(ProfileKeys::Diamond, AddCash(StoredDiamonds(), 1));
  SetPurchasePanel("Congratulations!", "Gun purchased Sucessfully.", {&isOkButton});
  PlayUnlockSound();
  prefs.SetInt(ProfileKeys::SpendVirtualCurrency, AddCash(prefs.GetInt(ProfileKeys::SpendVirtualCurrency), gun->price));
}

void Garage::OnClickDiamond() {
  PlayButtonClick();
  const int32_t cash = StoredCash();
  pendingPurchase_ = PendingPurchase::None;
  if (cash < diamondPrice) {
    SetPurchasePanel("Insufficient Cash",
                     "You need " + std::to_string(int64_t{diamondPrice} - cash) +
                         " more cash to purchase 1 Diamond watch video or play previous Level.",
                     {&isOkButton});
  } else {
    SetPurchasePanel("Confirmation!",
                     "Are you sure you want to purchase Diamond? Price per Diamond is " + std::to_string(diamondPrice),
                     {&buyYesButtonDiamond, &buyNoButton});
    pendingPurchase_ = PendingPurchase::Diamond;
  }
  if (purchasePanel) purchasePanel->SetActive(true);
}

void Garage::OnBuyYesDiamond() {
  PlayButtonClick();
  if (pendingPurchase_ != PendingPurchase::Diamond) return;
  if (StoredCash() < diamondPrice) {
    OnClickDiamond();
    return;
  }
  pendingPurchase_ = PendingPurchase::None;
  PlayerPrefs& prefs = world().prefs();
  prefs.SetInt(ProfileKeys::CurrentCash, AddCash(StoredCash(), -diamondPrice));
  LockUIHandler();
  prefs.SetInt(ProfileKeys::Diamond, AddCash(StoredDiamonds(), 1));
  SetPurchasePanel("Congratulations!", "1 Diamond purchased Sucessfully.", {&isOkButton});
  PlayUnlockSound();
  prefs.SetInt(ProfileKeys::SpendVirtualCurrency, AddCash(prefs.GetInt(ProfileKeys::SpendVirtualCurrency), diamondPrice));
}

void Garage::OnBuyNo() {
  PlayButtonClick();
  pendingPurchase_ = PendingPurchase::None;
  if (purchasePanel) purchasePanel->SetActive(false);
}

void Garage::PlayUnlockSound() {
  if (!unlockSound) return;
  GameObject& copy = world().Instantiate(*unlockSound);
  world().Destroy(copy, kUnlockSoundSeconds);
}

}  // namespace nf
