// Garage, the recommendation, select and continue: the mission's recommended gun and
// required levels, the mandatory-upgrade and hint panels, storing the chosen gun and skin,
// and the armory's copy of the loading sequence.
#include <string>

#include "armory/garage.h"
#include "armory/recommendation_table.h"
#include "armory/upgrade_properties.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/image.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/text.h"
#include "state/game_constants_local.h"
#include "state/profile_keys.h"

namespace nf {

namespace {

constexpr int kBadgeChild = 3;  // of a gun list button

void SetActive(const Ref<GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

}  // namespace

void Garage::RecommendGun() {
  recommendedGunIndex = 0;
  SetMandatoryUpgradeValues(0, 0, 0, 0, 0);
  const Recommendation row = RecommendationFor(GameConstantsLocal::LevelNo);
  recommendedGunIndex = row.gun;
  SetMandatoryUpgradeValues(static_cast<float>(row.scope), static_cast<float>(row.range),
                            static_cast<float>(row.stability), static_cast<float>(row.magzine),
                            static_cast<float>(row.damage));
  if (scrollBarGuns) scrollBarGuns->SetValue(0);
  if (GameObject* badge = GunListButtonChild(recommendedGunIndex, kBadgeChild)) badge->SetActive(true);
  if (!RecommendedGunMeetsRequirements()) {
    if (mandatoryUpgradeHeadingText) mandatoryUpgradeHeadingText->text = "Upgrade Weapon";
    if (mandatoryUpgradeText) mandatoryUpgradeText->text = "Upgrade your weapon otherwise it will be tough to complete Mission.";
    SetActive(mandatoryUpgradePanel, true);
  }
}

void Garage::SetMandatoryUpgradeValues(float scopeF, float rangeF, float stabilityF, float magzineF, float damageF) {
  mandatoryUpgradeRequiredScope = scopeF;
  mandatoryUpgradeRequiredRange = rangeF;
  mandatoryUpgradeRequiredStability = stabilityF;
  mandatoryUpgradeRequiredMagzine = magzineF;
  mandatoryUpgradeRequiredDamage = damageF;
}

bool Garage::RecommendedGunMeetsRequirements() const {
  if (recommendedGunIndex < 0 || recommendedGunIndex >= static_cast<int32_t>(details.size())) return true;
  const std::string& name = details[static_cast<size_t>(recommendedGunIndex)].name;
  const PlayerPrefs& prefs = world().prefs();
  for (int index : kRequirementCheckOrder) {
    const UpgradeProperty& property = UpgradeProperties()[static_cast<size_t>(index)];
    if (this->*property.required > static_cast<float>(StoredUpgradeLevel(prefs, property.key(name)))) return false;
  }
  return true;
}

void Garage::OnClickmandatoryUpgradePanelOk() {
  PlayButtonClick();
  SetActive(mandatoryUpgradePanel, false);
}

void Garage::OnClickSelect() {
  PlayButtonClick();
  if (selectedIndex == recommendedGunIndex) {
    if (RecommendedGunMeetsRequirements()) {
      OnClickSelectaAndContinue();
      return;
    }
    if (upgradeInfoText) {
      upgradeInfoText->text =
          "Hint\nUpgrade your gun otherwise it will be tough to complete Mission.\nYou want to Upgrade your gun?";
    }
  } else if (upgradeInfoText) {
    upgradeInfoText->text =
        "Hint\nSelect the Recommended gun otherwise it will be tough to complete Mission.\nYou want to Select "
        "Recommended Gun?";
  }
  SetActive(upgradeInfoPanel, true);
}

void Garage::OnClickSelectaAndContinue() {
  PlayButtonClick();
  // Only an owned gun goes into the mission; the select button shows for no other.
  if (!IsOwned(selectedIndex)) {
    log().Info("Garage: gun " + std::to_string(selectedIndex) + " is not owned; it cannot be taken into the mission");
    return;
  }
  // One load: a second tap while the mission loads changes nothing.
  if (asyncOper) return;
  PlayerPrefs& prefs = world().prefs();
  prefs.SetInt(ProfileKeys::SelectedVehicle, selectedIndex);
  prefs.SetInt(ProfileKeys::GunSelectedTexturePref(SelectedGun()->name), selectedTextureIndex);
  StartSequence(LoadLevelLoadingProgress(world().sceneManager().GetActiveScene().buildIndex + 1));
}

void Garage::OnClickSelectaAndContinueOk() {
  PlayButtonClick();
  OnClickGunButton(recommendedGunIndex);
  SetActive(upgradeInfoPanel, false);
}

Sequence Garage::LoadLevelLoadingProgress(int32_t a) {
  SetActive(loadingPanel, true);
  // Activated as soon as it has loaded.
  asyncOper = world().sceneManager().LoadSceneAsync(a);
  // The first check comes in this frame; the bar shows the progress as reported.
  while (!asyncOper->isDone) {
    if (loadingBar) loadingBar->SetFillAmount(asyncOper->progress);
    co_await NextFrame{};
  }
}

}  // namespace nf
