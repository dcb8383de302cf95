#include "app/run_report.h"

#include <algorithm>
#include <array>
#include <string>

#include "bot/campaign_bot.h"
#include "engine/core/scene_manager.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_system.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/core/world.h"
#include "engine/prefs/player_prefs.h"
#include "framework/third_person_controller.h"
#include "match/game_play.h"
#include "match/mission_outcome.h"
#include "match/shot_feedback.h"
#include "player/character_health.h"
#include "player/gun.h"
#include "player/upgrade_gun_script.h"
#include "state/game_constants_local.h"
#include "state/profile_keys.h"

namespace nf {

namespace {

constexpr float kViewReach = 100;  // metres the view distance is measured to

// Metres from the main camera to the first solid straight ahead, past the player's own
// colliders; kViewReach when nothing is that near.
float ViewDistance(const World& world, const GameObject* player) {
  const Camera* camera = RenderSystem::MainCamera(world);
  if (!camera || !world.GetSystem<PhysicsSystem>()) return kViewReach;
  std::array<RaycastHit, 8> hits;
  const Transform& eye = camera->transform();
  const std::size_t count = Physics::RaycastNonAlloc(world, eye.position(), eye.forward(), hits, kViewReach);
  for (std::size_t i = 0; i < count; ++i) {
    const Collider* collider = hits[i].collider;
    if (collider && player && collider->transform().IsChildOf(player->transform())) continue;
    return hits[i].distance;
  }
  return kViewReach;
}

// The gun the mission's player holds, or nullptr before one is equipped.
const Gun* EquippedGun(const GamePlay& game) {
  const ThirdPersonController* controller = game.fpsPlayer.get();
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
    const MissionOutcome outcome = OutcomeOf(*game);
    report["outcome"] = std::string(MissionOutcomeName(outcome));
    report["kills"] = GameConstantsLocal::enemiesKilledCount;
    report["killTarget"] = GameConstantsLocal::enemiesToBeKilled;
    report["timeLeft"] = std::max(game->timeCount, 0.0f);
    report["countdownText"] = game->countdownText();
    report["viewDistance"] = ViewDistance(world, game->player.get());
    if (outcome == MissionOutcome::Failed) report["failReason"] = std::string(game->failReason());
    if (const auto* shots = game->GetComponent<ShotFeedback>()) {
      report["shots"] = shots->shotsFired();
      report["hits"] = shots->enemyHits();
    }
    const CharacterHealth* health = game->fpsPlayer ? game->fpsPlayer->GetComponent<CharacterHealth>() : nullptr;
    report["playerHealth"] = health ? health->Health : 0.0f;
    // The held gun as the mission tuned it, upgrades included.
    if (const Gun* gun = EquippedGun(*game)) {
      const auto* upgrades = gun->GetComponent<UpgradeGunScript>();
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
