// FillGameSizedProfile: a stored profile of the size the game keeps, for the benchmarks of
// the profile: ten guns with their upgrade, silencer and skin keys, the cash and a volume.
#pragma once

#include <string>

#include "engine/prefs/player_prefs.h"
#include "state/profile_keys.h"

namespace nf::bench {

inline void FillGameSizedProfile(PlayerPrefs& prefs) {
  for (int gun = 0; gun < 10; ++gun) {
    const std::string name = "Gun" + std::to_string(gun);
    prefs.SetInt(ProfileKeys::GunOwned(name), 1);
    prefs.SetInt(ProfileKeys::GunScope(name), 2);
    prefs.SetInt(ProfileKeys::GunRange(name), 3);
    prefs.SetInt(ProfileKeys::GunStability(name), 1);
    prefs.SetInt(ProfileKeys::GunMagazine(name), 4);
    prefs.SetInt(ProfileKeys::GunDamage(name), 5);
    prefs.SetInt(ProfileKeys::GunSilencer(name), 1);
    prefs.SetInt(ProfileKeys::GunSelectedTexturePref(name), 2);
    for (int skin = 1; skin <= 5; ++skin) prefs.SetInt(ProfileKeys::GunTexture(name, skin), 1);
  }
  prefs.SetInt(ProfileKeys::CurrentCash, 12000);
  prefs.SetFloat(ProfileKeys::Volume, 0.8f);
}

}  // namespace nf::bench
