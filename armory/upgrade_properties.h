// The five upgradable properties of a gun in the order of the upgrade panel — Scope, Range,
// Stability, Magzine, Damage — each with its stored key, price array, base bar fill, the
// Garage's required level, labels and bars; and how a stored level is read.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "armory/garage.h"

namespace nf {

class PlayerPrefs;

struct UpgradeProperty {
  std::string (*key)(std::string_view gunName);
  std::vector<int32_t> GunCatalogueEntry::*prices;
  float GunCatalogueEntry::*baseBar;
  float Garage::*required;
  Ref<Text> Garage::*priceText;
  Ref<Text> Garage::*levelText;
  Ref<GameObject> Garage::*maxMarker;
  Ref<Image> Garage::*bar;
  Ref<Image> Garage::*upgradeBar;
};

inline constexpr int kUpgradePropertyCount = 5;
inline constexpr int32_t kMaxUpgradeLevel = 5;
// Divides a level into a bar's fill: five levels add 0.2.
inline constexpr float kLevelsPerBar = 25.0f;

const std::array<UpgradeProperty, kUpgradePropertyCount>& UpgradeProperties();

// The order in which the recommendation compares levels with the requirement: Scope,
// Range, Magzine, Stability, Damage.
inline constexpr std::array<int, kUpgradePropertyCount> kRequirementCheckOrder{0, 1, 3, 2, 4};

// A gun's stored level of a property. The armory never stores a level outside 0–5; a value
// outside (an edited or damaged profile) reads as the nearest level, so a negative level is
// bought from level 0 and a level above 5 is at the top, and no price is looked up outside
// its array. A key of another type reads 0, as an absent one.
int32_t StoredUpgradeLevel(const PlayerPrefs& prefs, const std::string& key);

}  // namespace nf
