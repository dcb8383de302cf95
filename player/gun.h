// Gun: the gun of the player's inventory — the firing cycle of BaseGun with a magazine:
// the rounds loaded, the magazine's size and the rounds in reserve. The character's
// reload calls LoadMagazine; the armory's upgrades raise its values (UpgradeGunScript).
#pragma once

#include <cstdint>

#include "player/base_gun.h"

namespace nf {

class Gun : public BaseGun {
 public:
  int32_t MagazineSize = 10;       // rounds a full magazine holds, ≥ 0
  int32_t LoadedBullets = 10;      // rounds in the gun now, ≥ 0
  int32_t BulletInventory = 10000; // rounds in reserve, ≥ 0

  bool IsFullyLoaded() const { return MagazineSize <= LoadedBullets; }
  // Share of the magazine loaded; 0 for a gun without a magazine.
  float LoadPercentage() const;

  int LoadedBulletsLeft() const override { return LoadedBullets; }
  bool CanLoad() const override { return BulletInventory > 0 && !IsFullyLoaded(); }
  void Consume() override { LoadedBullets -= 1; }
  // Reloads at once; the reserve gives a whole magazine even when rounds were loaded.
  bool LoadMagazine() override;
  // Loads one round; the reserve is not reduced.
  bool LoadBullet() override;
};

}  // namespace nf
