// Garage, upgrades and the silencer: the upgrade panel's labels and markers, one level of
// a property per press up to the mission's requirement and never past level 5, and the
// silencer bought once and then fitted or removed.
#include <string>

#include "armory/garage.h"
#include "armory/upgrade_properties.h"
#include "engine/core/world.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/text.h"
#include "state/cash.h"
#include "state/profile_keys.h"

namespace nf {

namespace {

// These are positions in UpgradeProperties(), so they have to match the order of that table; a
// mismatch would make a button sell a different property.
constexpr int kScope = 0;
constexpr int kRange = 1;
constexpr int kStability = 2;
constexpr int kMagzine = 3;
constexpr int kDamage = 4;

const char* const kNeedMoreCash = "Need More Cash watch video or play previous Level.";

void SetActive(const Ref<GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

void SetLabel(const Ref<Text>& label, std::string text) {
  if (label) label->text = std::move(text);
}

void ShowLabel(const Ref<Text>& label, bool shown) {
  if (label) label->gameObject().SetActive(shown);
}

}  // namespace

void Garage::OnClickUpgrade() {
  PlayButtonClick();
  // Filled before the panel opens, so that it does not appear with an earlier gun's labels.
  UpgradeUIHandler();
  SetActive(upgradePanel, true);
  SetActive(upgradeButton, false);
}

void Garage::OnClickUpgradeBack() {
  PlayButtonClick();
  SetActive(upgradePanel, false);
  SetActive(upgradeButton, true);
}

void Garage::UpgradeUIHandler() {
  const Details* gun = SelectedGun();
  if (!gun) return;
  const PlayerPrefs& prefs = world().prefs();
  // Each row holds pointers to members: prices is applied to the gun, the labels and the marker to
  // this Garage, so one loop serves all the properties.
  for (const UpgradeProperty& property : UpgradeProperties()) {
    const int32_t level = StoredUpgradeLevel(prefs, property.key(gun->name));
    const std::vector<int32_t>& prices = gun->*property.prices;
    const Ref<Text>& priceLabel = this->*property.priceText;
    const Ref<Text>& levelLabel = this->*property.levelText;
    // Undoes what a fully upgraded property of an earlier gun may have left: its marker shown and
    // its price hidden.
    SetActive(this->*property.maxMarker, false);
    ShowLabel(priceLabel, true);
    if (level == 0) {
      SetLabel(levelLabel, "Upgrade");
      SetLabel(priceLabel, "Price " + std::to_string(prices[0]));
    } else if (level == kMaxUpgradeLevel) {
      SetLabel(levelLabel, "Level 5");
      ShowLabel(priceLabel, false);
      SetActive(this->*property.maxMarker, true);
    } else {
      SetLabel(levelLabel, "Level " + std::to_string(level));
      // prices[level] is the cost of going from level to level + 1: at level 2 the label shows
      // prices[2], the sum BuyUpgrade would take. A price list therefore needs an entry for each
      // level below kMaxUpgradeLevel.
      SetLabel(priceLabel, "Price " + std::to_string(prices[static_cast<size_t>(level)]));
    }
  }
  if (prefs.GetInt(ProfileKeys::GunSilencer(gun->name)) == 1) {
    const bool fitted = prefs.GetInt(ProfileKeys::GunSilencerEnable(gun->name)) != 0;
    ShowLabel(silencerPriceText, false);
    // Once the silencer is bought, one of the two objects shows at a time: enableSilencer while it
    // is fitted, disableSilencer while it is removed.
    SetActive(enableSilencer, fitted);
    SetActive(disableSilencer, !fitted);
  } else {
    SetActive(enableSilencer, false);
    SetActive(disableSilencer, false);
    ShowLabel(silencerPriceText, true);
    SetLabel(silencerPriceText, "Price " + std::to_string(gun->silencerPrice));
  }
}

void Garage::OnClickScopeUpgrade() { BuyUpgrade(kScope); }
void Garage::OnClickRangeUpgrade() { BuyUpgrade(kRange); }
void Garage::OnClickStabilityUpgrade() { BuyUpgrade(kStability); }
void Garage::OnClickMagzineUpgrade() { BuyUpgrade(kMagzine); }
void Garage::OnClickDamageUpgrade() { BuyUpgrade(kDamage); }

void Garage::BuyUpgrade(int propertyIndex) {
  PlayButtonClick();
  const Details* gun = SelectedGun();
  if (!gun) return;
  const UpgradeProperty& property = UpgradeProperties()[static_cast<size_t>(propertyIndex)];
  PlayerPrefs& prefs = world().prefs();
  const std::string key = property.key(gun->name);
  const int32_t level = StoredUpgradeLevel(prefs, key);
  const float required = this->*property.required;
  // With a requirement of 3 and a stored level of 2, the press sells level 3; the next press finds
  // 3 > 3 false and falls through to the status line. A requirement of 0 sells nothing.
  if (level < kMaxUpgradeLevel && required > static_cast<float>(level)) {
    const int32_t price = (gun->*property.prices)[static_cast<size_t>(level)];
    const int32_t cash = StoredCash();
    if (cash < price) {
      ShowStatus(kNeedMoreCash);
      return;
    }
    prefs.SetInt(ProfileKeys::CurrentCash, AddCash(cash, -price));
    PlayUnlockSound();
    // Stored before UpgradeUIHandler runs, because that reads the level back from prefs to choose
    // the new label and price.
    prefs.SetInt(key, level + 1);
    UpgradeUIHandler();
    prefs.SetInt(ProfileKeys::SpendVirtualCurrency, AddCash(prefs.GetInt(ProfileKeys::SpendVirtualCurrency), price));
    return;
  }
  // The maximum is tested first, so a property at the top level says so even when the requirement
  // is met as well.
  ShowStatus(level >= kMaxUpgradeLevel ? "Max Upgraded." : "Upgraded As Required.");
}

void Garage::OnClickSilencerUpgrade() {
  PlayButtonClick();
  const Details* gun = SelectedGun();
  if (!gun) return;
  PlayerPrefs& prefs = world().prefs();
  const std::string enableKey = ProfileKeys::GunSilencerEnable(gun->name);
  if (prefs.GetInt(ProfileKeys::GunSilencer(gun->name)) == 1) {
    // Any nonzero value counts as fitted and turns to 0, while 0 turns to 1. No cash is involved
    // once the silencer is owned.
    const int32_t fitted = prefs.GetInt(enableKey) == 0 ? 1 : 0;
    prefs.SetInt(enableKey, fitted);
    SetActive(enableSilencer, fitted == 1);
    SetActive(disableSilencer, fitted == 0);
    ShowSilencerOnModel(selectedIndex);
    return;
  }
  const int32_t cash = StoredCash();
  if (cash < gun->silencerPrice) {
    ShowStatus(kNeedMoreCash);
    return;
  }
  prefs.SetInt(ProfileKeys::CurrentCash, AddCash(cash, -gun->silencerPrice));
  prefs.SetInt(ProfileKeys::GunSilencer(gun->name), 1);
  PlayUnlockSound();
  // A new silencer is fitted at once.
  prefs.SetInt(enableKey, 1);
  // UpgradeUIHandler is not called on this path, so the two objects and the price label are set
  // here to the state it would show.
  SetActive(enableSilencer, true);
  SetActive(disableSilencer, false);
  ShowLabel(silencerPriceText, false);
  ShowSilencerOnModel(selectedIndex);
  prefs.SetInt(ProfileKeys::SpendVirtualCurrency,
               AddCash(prefs.GetInt(ProfileKeys::SpendVirtualCurrency), gun->silencerPrice));
}

}  // namespace nf
