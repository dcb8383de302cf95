/*
 * Collects the state of a world into one flat JSON object. Mission figures come from the GamePlay
 * object and GameConstantsLocal, balances and progress from the stored preferences, and the
 * campaign tallies from the bot. A section whose source is absent is left out instead of being
 * filled with defaults, so a reader must test for keys such as "outcome", "gun" or "restarts".
 */
#include "app/run_report.h"

#include <algorithm>
#include <string>

#include "bot/campaign_bot.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/prefs/player_prefs.h"
#include "framework/third_person_controller.h"
#include "match/game_play.h"
#include "match/mission_outcome.h"
#include "player/character_health.h"
#include "player/gun.h"
#include "player/upgrade_gun_script.h"
#include "state/game_constants_local.h"
#include "state/profile_keys.h"

namespace nf {

namespace {

// The gun the mission's player holds, or nullptr before one is equipped.
const Gun* EquippedGun(const GamePlay& game) {
  const ThirdPersonController* controller = game.fpsPlayer.get();
  // A missing controller, weapon, right-hand item or Gun component each ends in nullptr, which
  // makes the report skip the gun's keys.
  if (!controller || !controller->equippedWeapon()) return nullptr;
  const GameObject* item = controller->equippedWeapon()->RightItem.get();
  return item ? item->GetComponent<Gun>() : nullptr;
}

}  // namespace

Json BuildRunReport(World& world) {
  Json report = Json::object();
  report["scene"] = world.sceneManager().GetActiveScene().buildIndex;
  report["frames"] = world.time().frameCount;
  report["timeScale"] = world.time().timeScale;
  report["level"] = GameConstantsLocal::LevelNo;
  if (const GamePlay* game = world.FindObjectOfType<GamePlay>()) {
    report["outcome"] = std::string(MissionOutcomeName(OutcomeOf(*game)));
    report["kills"] = GameConstantsLocal::enemiesKilledCount;
    report["killTarget"] = GameConstantsLocal::enemiesToBeKilled;
    // A countdown that has run slightly past its end, say to -0.02, is reported as 0.
    report["timeLeft"] = std::max(game->timeCount, 0.0f);
    const CharacterHealth* health = game->fpsPlayer ? game->fpsPlayer->GetComponent<CharacterHealth>() : nullptr;
    // The key is present whenever there is a mission; a player without a health component is
    // reported with 0.
    report["playerHealth"] = health ? health->Health : 0.0f;
    // The held gun as the mission tuned it, upgrades included.
    if (const Gun* gun = EquippedGun(*game)) {
      const auto* upgrades = gun->GetComponent<UpgradeGunScript>();
      // The upgrade script's name for the gun takes precedence; the gun's own name serves when it
      // has no such script.
      report["gun"] = upgrades ? upgrades->gunName : gun->Name;
      report["gunMagazine"] = gun->MagazineSize;
      report["gunDamage"] = gun->Damage;
      report["gunRange"] = gun->Distance;
    }
  }
  const PlayerPrefs& prefs = world.prefs();
  report["cash"] = prefs.GetInt(ProfileKeys::CurrentCash);
  report["diamonds"] = prefs.GetInt(ProfileKeys::Diamond);
  report["unlockedLevels"] = prefs.GetInt(ProfileKeys::UnlockedLevels);
  report["selectedGun"] = prefs.GetInt(ProfileKeys::SelectedVehicle);
  if (const CampaignBot* bot = world.GetSystem<CampaignBot>()) {
    report["missionsCleared"] = bot->missionsCleared();
    report["restarts"] = bot->restarts();
  }
  return report;
}

}  // namespace nf
