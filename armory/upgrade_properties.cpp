/*
 * Ties each upgradable property to its key function, catalogue fields and Garage widgets through
 * one shared table of member pointers, so that code can loop over rows instead of naming fields. A
 * row refers to no particular gun or Garage; the caller applies its pointers to the objects at
 * hand. Stored levels are read separately, through a clamp.
 */
#include "armory/upgrade_properties.h"

#include <algorithm>

#include "engine/prefs/player_prefs.h"
#include "state/profile_keys.h"

namespace nf {

const std::array<UpgradeProperty, kUpgradePropertyCount>& UpgradeProperties() {
  // Built on the first call and shared afterwards. kRequirementCheckOrder picks rows by number, so
  // moving a row here silently changes which property is compared when.
  static const std::array<UpgradeProperty, kUpgradePropertyCount> properties{{
      {&ProfileKeys::GunScope, &GunCatalogueEntry::scopePrice, &GunCatalogueEntry::scopePropertyBarValue,
       &Garage::mandatoryUpgradeRequiredScope, &Garage::scopePriceText, &Garage::scopeLevelText,
       &Garage::scopeMaxUpgraded, &Garage::scopeBar, &Garage::scopeUpgradeBar},
      {&ProfileKeys::GunRange, &GunCatalogueEntry::rangePrice, &GunCatalogueEntry::rangePropertyBarValue,
       &Garage::mandatoryUpgradeRequiredRange, &Garage::rangePriceText, &Garage::rangeLevelText,
       &Garage::rangeMaxUpgraded, &Garage::rangeBar, &Garage::rangeUpgradeBar},
      {&ProfileKeys::GunStability, &GunCatalogueEntry::StabilityPrice, &GunCatalogueEntry::stabilityPropertyBarValue,
       &Garage::mandatoryUpgradeRequiredStability, &Garage::stabilityPriceText, &Garage::stabilityLevelText,
       &Garage::stabilityMaxUpgraded, &Garage::stabilityBar, &Garage::stabilityUpgradeBar},
      {&ProfileKeys::GunMagazine, &GunCatalogueEntry::magzinePrice, &GunCatalogueEntry::magzinePropertyBarValue,
       &Garage::mandatoryUpgradeRequiredMagzine, &Garage::magzinePriceText, &Garage::magzineLevelText,
       &Garage::magzineMaxUpgraded, &Garage::magzineBar, &Garage::magzineUpgradeBar},
      {&ProfileKeys::GunDamage, &GunCatalogueEntry::damagePrice, &GunCatalogueEntry::damagePropertyBarValue,
       &Garage::mandatoryUpgradeRequiredDamage, &Garage::damagePriceText, &Garage::damageLevelText,
       &Garage::damageMaxUpgraded, &Garage::damageBar, &Garage::damageUpgradeBar},
  }};
  return properties;
}

int32_t StoredUpgradeLevel(const PlayerPrefs& prefs, const std::string& key) {
  // A stored 7 reads as 5 and a stored -2 as 0; the profile itself is not corrected.
  return std::clamp<int32_t>(prefs.GetInt(key), 0, kMaxUpgradeLevel);
}

}  // namespace nf
