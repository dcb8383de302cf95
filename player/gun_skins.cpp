/*
 * Reads the stored skin index of each catalogue gun once, at Start, and applies it; an index the
 * gun lacks is logged and does not stop the loop.
 */
#include "player/gun_skins.h"

#include <string>

#include "engine/core/world.h"
#include "engine/prefs/player_prefs.h"
#include "state/profile_keys.h"

namespace nf {

void GunSkins::Start() {
  const PlayerPrefs& prefs = world().prefs();
  for (const GunCatalogueEntry& gun : catalogue.guns) {
    const int32_t skin = prefs.GetInt(ProfileKeys::GunSelectedTexturePref(gun.name));
    if (!HasSkin(gun, skin)) {
      log().Info("GunSkins: " + gun.name + " has no skin " + std::to_string(skin) + "; it shows skin 0");
    }
    ShowSkin(gun, skin);
  }
}

}  // namespace nf
