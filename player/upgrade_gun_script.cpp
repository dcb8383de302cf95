/*
 * Reads a gun's stored upgrade levels from the player preferences and raises the matching numbers
 * on the Gun beside it. The three upgrades are independent, and a level never stored reads as 0,
 * which adds nothing.
 */
#include "player/upgrade_gun_script.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/prefs/player_prefs.h"
#include "player/gun.h"
#include "state/profile_keys.h"

namespace nf {

namespace {
// Levels 1–5 give the bonus; 0 and anything out of range give none.
bool IsUpgraded(int level) { return level >= 1 && level <= 5; }
}  // namespace

void UpgradeGunScript::Start() { gunScript = GetComponent<Gun>(); }

void UpgradeGunScript::UpgradeWeapon() {
  // Covers a call that arrives before Start has filled gunScript.
  if (!gunScript) gunScript = GetComponent<Gun>();
  Gun* gun = gunScript.get();
  if (!gun) {
    log().Error("UpgradeGunScript on " + gameObject().path() + ": the object has no Gun to upgrade");
    return;
  }
  if (gunName.empty()) {
    log().Error("UpgradeGunScript on " + gameObject().path() + ": no gunName, so no stored upgrade can be read");
    return;
  }
  const PlayerPrefs& prefs = world().prefs();
  // The level only switches the bonus on: with a magazine of 12, levels 1 and 5 both give 13, and
  // level 6 leaves 12.
  if (IsUpgraded(prefs.GetInt(ProfileKeys::GunMagazine(gunName), 0))) {
    gun->MagazineSize += kMagazineBonus;
    gun->LoadedBullets += kMagazineBonus;
  }
  if (IsUpgraded(prefs.GetInt(ProfileKeys::GunDamage(gunName), 0))) gun->Damage += kDamageBonus;
  if (IsUpgraded(prefs.GetInt(ProfileKeys::GunRange(gunName), 0))) gun->Distance += kRangeBonus;
}

}  // namespace nf
