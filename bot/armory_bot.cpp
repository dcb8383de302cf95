/*
 * Plays the gun shop by clicking its buttons through the UI system, at most one for each step. A
 * step first answers an open panel, then tries to buy or upgrade the recommended gun, and
 * otherwise goes on with that gun or the best one owned. What a step does is worked out afresh
 * from the stored profile and the panels on show, so a purchase that takes several clicks unfolds
 * over several steps. Between steps the bot remembers the garage, whether it has finished
 * shopping, whether it has continued, and when it may click next.
 */
#include "bot/armory_bot.h"

#include <string>
#include <string_view>

#include "armory/garage.h"
#include "armory/upgrade_properties.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/ui_system.h"
#include "state/profile_keys.h"

namespace nf {

namespace {

constexpr double kClickInterval = 0.3;  // real seconds between two clicks of the bot

// The upgrade panel's button of each property, in the order of UpgradeProperties().
constexpr std::string_view kUpgradeButtons[kUpgradePropertyCount] = {
    "scopeUpgradeButton", "rangeUpgradeButton", "stabilityUpgradeButton", "magzineUpgradeButton",
    "damageUpgradeButton"};

// An empty reference counts as hidden, so callers can test optional panels and buttons directly.
bool Shows(const Ref<GameObject>& object) { return object && object->activeInHierarchy(); }

GameObject* Shown(const Ref<GameObject>& object) { return Shows(object) ? object.get() : nullptr; }

// The first object named `name` in the tree under `root`, active or not.
GameObject* FindNamed(GameObject& root, std::string_view name) {
  // Searches depth first and tests the root itself, so a parent wins over a child of the same
  // name.
  if (root.name == name) return &root;
  for (int i = 0; i < root.transform().childCount(); ++i) {
    if (GameObject* found = FindNamed(root.transform().GetChild(i)->gameObject(), name)) return found;
  }
  return nullptr;
}

GameObject* FindShown(const Ref<GameObject>& root, std::string_view name) {
  if (!root) return nullptr;
  // Only the first match is tested: if it is inactive the result is null, even when a later object
  // of that name is shown.
  GameObject* found = FindNamed(*root, name);
  return found && found->activeInHierarchy() ? found : nullptr;
}

bool Owned(const PlayerPrefs& prefs, const Details& gun) { return prefs.GetInt(ProfileKeys::GunOwned(gun.name)) == 1; }

}  // namespace

// Returns true while the active scene has a garage, even if nothing was clicked, and false when
// the bot has no business there.
bool ArmoryBot::Step(World& world) {
  Garage* garage = world.FindObjectOfType<Garage>();
  if (!garage || &garage->gameObject().scene() != &world.activeScene()) return false;
  // A different garage means a new visit, so shopping and continuing start over.
  if (garage != garage_.get()) {
    garage_ = garage;
    settled_ = false;
    continued_ = false;
  }
  if (!garage->hasStarted() || garage->details.empty()) return true;
  // Unscaled time keeps the clicks coming when the game's time scale is changed or zero.
  const double now = world.time().unscaledTime;
  if (now < nextClickTime_) return true;
  GameObject* button = NextButton(world, *garage);
  if (!button) return true;
  // Set before the click, so a failed click also waits 0.3 s before the next try. A step that
  // finds no button leaves the time alone and the next step looks again.
  nextClickTime_ = now + kClickInterval;
  if (Status clicked = ui_.ClickByPath(world, button->path()); !clicked) {
    world.log().Info("autoplay: " + clicked.message());
  }
  return true;
}

GameObject* ArmoryBot::NextButton(World& world, Garage& garage) {
  if (continued_ || Shows(garage.loadingPanel)) return nullptr;
  if (GameObject* answer = AnswerOpenPanel(garage)) return answer;
  if (!settled_) {
    if (GameObject* purchase = BuyRecommendation(world, garage)) return purchase;
  }
  const int32_t recommended = garage.recommendedGunIndex;
  // The range test comes first because the index is used on details right after it.
  const bool recommendedOwned = recommended >= 0 && recommended < static_cast<int32_t>(garage.details.size()) &&
                                Owned(world.prefs(), garage.details[static_cast<size_t>(recommended)]);
  if (recommendedOwned && garage.RecommendedGunMeetsRequirements()) return ContinueWith(garage, recommended);
  // Nothing more can be bought, or the button for it is not on show. Shopping stays closed for
  // this garage from here on.
  settled_ = true;
  return ContinueWith(garage, BestOwnedGun(world, garage));
}

GameObject* ArmoryBot::AnswerOpenPanel(Garage& garage) {
  if (Shows(garage.purchasePanel)) {
    // Confirm what the bot asked for; acknowledge refusals and successes.
    if (GameObject* yes = Shown(garage.buyYesButton)) return yes;
    if (GameObject* yes = Shown(garage.buyYesButtonDiamond)) return yes;
    if (GameObject* ok = Shown(garage.isOkButton)) return ok;
    return Shown(garage.buyNoButton);
  }
  if (Shows(garage.mandatoryUpgradePanel)) return FindShown(garage.mandatoryUpgradePanel, "mandatoryUpgradeOkButton");
  if (Shows(garage.upgradeInfoPanel)) {
    // The bot presses select only to go on with the gun on display.
    continued_ = true;
    return FindShown(garage.upgradeInfoPanel, "continueAnywayButton");
  }
  return nullptr;
}

GameObject* ArmoryBot::BuyRecommendation(World& world, Garage& garage) {
  const PlayerPrefs& prefs = world.prefs();
  const int32_t recommended = garage.recommendedGunIndex;
  if (recommended < 0 || recommended >= static_cast<int32_t>(garage.details.size())) return nullptr;
  const Details& gun = garage.details[static_cast<size_t>(recommended)];
  const int32_t cash = prefs.GetInt(ProfileKeys::CurrentCash);
  const int32_t diamonds = prefs.GetInt(ProfileKeys::Diamond);
  if (!Owned(prefs, gun)) {
    // Missing diamonds are paid for in cash. With a price of 50, 20 held and a diamondPrice of 10,
    // 30 are short and cost 300, so a gun at 1000 cash needs 1300. The sums use 64 bits so that
    // large prices do not overflow.
    const int64_t diamondsShort = int64_t{gun.priceInDiamond} - diamonds;
    const int64_t diamondCost = diamondsShort > 0 ? diamondsShort * garage.diamondPrice : 0;
    if (int64_t{cash} < int64_t{gun.price} + diamondCost) return nullptr;
    if (Shows(garage.upgradePanel)) return FindShown(garage.upgradePanel, "upgradeBackButton");
    if (GameObject* show = ShowGun(garage, recommended)) return show;
    // The buttons no field names go by their names.
    return world.Find(diamondsShort > 0 ? "diamondButton" : "buyButton");
  }
  for (size_t i = 0; i < UpgradeProperties().size(); ++i) {
    const UpgradeProperty& property = UpgradeProperties()[i];
    const int32_t level = StoredUpgradeLevel(prefs, property.key(gun.name));
    // Handles the first property below its requirement. A requirement of 2.5 is not met at level 2
    // but is at level 3.
    if (garage.*property.required <= static_cast<float>(level)) continue;
    // The current level indexes the price of the next one, so level 0 pays prices[0]. Too little
    // cash ends the search, even if a later property would be cheaper.
    if (cash < (gun.*property.prices)[static_cast<size_t>(level)]) return nullptr;
    if (GameObject* show = ShowGun(garage, recommended)) return show;
    if (!Shows(garage.upgradePanel)) return Shown(garage.upgradeButton);
    return FindShown(garage.upgradePanel, kUpgradeButtons[i]);
  }
  return nullptr;
}

GameObject* ArmoryBot::ContinueWith(Garage& garage, int32_t gun) {
  if (Shows(garage.upgradePanel)) return FindShown(garage.upgradePanel, "upgradeBackButton");
  if (GameObject* show = ShowGun(garage, gun)) return show;
  // For any other gun continued_ stays false, so that AnswerOpenPanel can still respond to a panel
  // that the click brings up.
  if (GameObject* select = Shown(garage.selectButton)) {
    // Select on the recommended gun upgraded as required goes straight to the mission.
    if (gun == garage.recommendedGunIndex && garage.RecommendedGunMeetsRequirements()) continued_ = true;
    return select;
  }
  return nullptr;
}

// Null means that the gun is already selected or the list is missing, and callers then go on to
// their next button. The list's children must be in the order of garage.details.
GameObject* ArmoryBot::ShowGun(Garage& garage, int32_t gun) {
  if (garage.selectedIndex == gun || !garage.gunsScrollViewButtons) return nullptr;
  Transform* button = garage.gunsScrollViewButtons->transform().GetChild(gun);
  return button ? &button->gameObject() : nullptr;
}

int32_t ArmoryBot::BestOwnedGun(World& world, const Garage& garage) const {
  const PlayerPrefs& prefs = world.prefs();
  int32_t best = 0;
  // Starts below zero so that an owned gun rated 0 still wins. If none is owned, the result is
  // index 0.
  float bestRating = -1;
  for (size_t i = 0; i < garage.details.size(); ++i) {
    const Details& gun = garage.details[i];
    if (!Owned(prefs, gun)) continue;
    float rating = gun.objectPropertyBarValue;
    for (const UpgradeProperty& property : UpgradeProperties()) {
      // Dividing by kLevelsPerBar puts upgrade levels on the scale of the property bar: that many
      // levels add 1 to the rating.
      rating += static_cast<float>(StoredUpgradeLevel(prefs, property.key(gun.name))) / kLevelsPerBar;
    }
    // The strict comparison keeps the earlier gun on a tie.
    if (rating > bestRating) {
      bestRating = rating;
      best = static_cast<int32_t>(i);
    }
  }
  return best;
}

}  // namespace nf
