/*
 * Applies the stored silencer choice of one gun to its model and its shot sound. The key is built
 * from the gunName of the UpgradeGunScript on the same object, so that name must be set before
 * this runs.
 */
#include "player/gun_silencer.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/prefs/player_prefs.h"
#include "player/gun_shot_sound.h"
#include "player/upgrade_gun_script.h"
#include "state/profile_keys.h"

namespace nf {

void GunSilencer::FitStoredSilencer() {
  const auto* upgrades = GetComponent<UpgradeGunScript>();
  if (!upgrades || upgrades->gunName.empty()) {
    log().Error("GunSilencer on " + gameObject().path() + ": no UpgradeGunScript with a gunName names the gun");
    return;
  }
  // A value stored as another type than int reads 0: no silencer.
  fitted_ = world().prefs().GetInt(ProfileKeys::GunSilencerEnable(upgrades->gunName)) != 0;
  // Model and sound are each optional, so either can follow the stored choice without the other.
  if (silencer) silencer->SetActive(fitted_);
  if (shotSound) shotSound->silenced = fitted_;
}

}  // namespace nf
