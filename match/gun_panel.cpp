/*
 * Refreshes the gun entries' locks whenever the panel is activated, and turns a chosen entry into
 * an equip request to the player before deactivating the panel.
 */
#include "match/gun_panel.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "framework/character_inventory.h"
#include "framework/third_person_controller.h"
#include "match/game_play.h"

namespace nf {

void GunPanel::OnEnable() {
  if (game) game->GunsLockHandler();
}

void GunPanel::Choose(int32_t index) {
  ThirdPersonController* player = game ? game->fpsPlayer.get() : nullptr;
  const CharacterInventory* inventory = player ? player->GetComponent<CharacterInventory>() : nullptr;
  // GunsLockHandler looks up gunsName by the same entry index, so both lists must share one order;
  // with three weapons, index 3 is logged and returns before Close.
  if (!inventory || index < 0 || static_cast<size_t>(index) >= inventory->Weapons.size()) {
    log().Error("GunPanel on " + gameObject().path() + ": no gun " + std::to_string(index) +
                " in the player's inventory to equip");
    return;
  }
  player->InputEquip(inventory->Weapons[static_cast<size_t>(index)]);
  Close();
}

void GunPanel::Close() { gameObject().SetActive(false); }

}  // namespace nf
