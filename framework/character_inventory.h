// CharacterInventory: the weapons a character can equip, slot by slot. In a mission,
// slot i holds the gun the armory lists at index i; the mission controller hands a
// slot's record to ThirdPersonController::InputEquip.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "framework/weapon_description.h"

namespace nf {

class CharacterInventory final : public Behaviour {
 public:
  std::vector<WeaponDescription> Weapons;  // one record per slot, in catalogue order
};

}  // namespace nf
