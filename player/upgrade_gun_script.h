// UpgradeGunScript: applies the armory's stored upgrades of one gun to the gun object in
// the mission — a flat bonus of magazine, damage and range for any level 1–5, added
// once per call of UpgradeWeapon (bound to a scene event).
#pragma once

#include <string>

#include "engine/core/component.h"

namespace nf {

class Gun;

class UpgradeGunScript final : public Behaviour {
 public:
  static constexpr int kMagazineBonus = 1;     // rounds added to the magazine and loaded
  static constexpr float kDamageBonus = 5;     // damage added per bullet
  static constexpr float kRangeBonus = 50;     // world units added to the ray

  std::string gunName;  // the gun's catalogue name; its stored keys start with it
  Ref<Gun> gunScript;   // the gun on this object, found at start

  void Start() override;
  // Adds the bonuses of the stored levels once.
  void UpgradeWeapon();
};

}  // namespace nf
