/*
 * Rewrites the label's text each frame from the held gun's counts, such as "12 / 90".
 */
#include "match/ammo_counter.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "framework/third_person_controller.h"
#include "player/gun.h"

namespace nf {

void AmmoCounter::LateUpdate() {
  Text* label = GetComponent<Text>();
  if (!label) return;
  // A held weapon that is not a Gun also gives null, hence an empty label.
  const Gun* gun = player ? dynamic_cast<const Gun*>(player->equippedGun()) : nullptr;
  label->text = gun ? std::to_string(gun->LoadedBullets) + " / " + std::to_string(gun->BulletInventory) : std::string();
}

}  // namespace nf
