/*
 * Copies catalogue names onto the inventory's guns by position: entry 0 names slot 0, and so on.
 * It works in Awake so that the names can be in place before the guns' stored settings are looked
 * up by them.
 */
#include "player/inventory_gun_names.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "framework/character_inventory.h"
#include "player/gun.h"
#include "player/upgrade_gun_script.h"

namespace nf {

void InventoryGunNames::Awake() {
  const std::string where = "InventoryGunNames on " + gameObject().path() + ": ";
  const auto* inventory = GetComponent<CharacterInventory>();
  if (!inventory) {
    log().Error(where + "the object has no CharacterInventory to name");
    return;
  }
  const std::vector<GunCatalogueEntry>& guns = catalogue.guns;
  // Index is the only link between the two lists, so the counts must agree before anything is
  // named: 5 entries for 6 slots name no gun at all.
  if (guns.size() != inventory->Weapons.size()) {
    world().SetFatalError(where + catalogue.file + ": guns: lists " + std::to_string(guns.size()) +
                          " guns, but the CharacterInventory holds " + std::to_string(inventory->Weapons.size()) +
                          "; expected one entry per inventory slot, in slot order");
    return;
  }
  for (std::size_t slot = 0; slot < guns.size(); ++slot) {
    GameObject* gunObject = inventory->Weapons[slot].RightItem.get();
    auto* upgrades = gunObject ? gunObject->GetComponent<UpgradeGunScript>() : nullptr;
    if (!upgrades) {
      log().Error(where + "inventory slot " + std::to_string(slot) + " holds no gun with an UpgradeGunScript to name");
      // A slot that cannot be named costs only its own name; the later slots are still handled.
      continue;
    }
    upgrades->gunName = guns[slot].name;
    if (auto* gun = gunObject->GetComponent<Gun>()) gun->Name = guns[slot].name;
  }
}

}  // namespace nf
