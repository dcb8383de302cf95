// InventoryGunNames: names the guns of the player's weapon inventory after the gun
// catalogue (assets/catalogue/guns.json, state/gun_catalogue.h), so the names live in one
// file. When the player is first awake, slot i's gun takes entry i's name as its
// UpgradeGunScript.gunName, whose stored keys it reads, and as its Gun.Name. A catalogue
// that cannot be read fails the scene's load; one that lists a different number of guns
// than the inventory holds (the armory would sell guns the mission cannot equip) ends the
// run with exit 3 and names the file and the field.
// Sits on the player's root, next to CharacterInventory.
#pragma once

#include "engine/core/component.h"
#include "state/gun_catalogue.h"

namespace nf {

class InventoryGunNames final : public Behaviour {
 public:
  GunCatalogue catalogue;  // the catalogue file, "catalogue/guns.json"

  void Awake() override;
};

}  // namespace nf
