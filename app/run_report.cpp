#include "app/run_report.h"

#include <algorithm>
#include <string>

#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/prefs/player_prefs.h"
#include "framework/third_person_controller.h"
#include "match/game_play.h"
#include "match/mission_outcome.h"
#include "player/character_health.h"
#include "state/game_constants_local.h"
#include "state/profile_keys.h"

namespace nf {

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
    if (outcome == MissionOutcome::Failed) report["failReason"] = std::string(game->failReason());
    const CharacterHealth* health = game->fpsPlayer ? game->fpsPlayer->GetComponent<CharacterHealth>() : nullptr;
    report["playerHealth"] = health ? health->Health : 0.0f;
  }
  const PlayerPrefs& prefs = world.prefs();
  report["cash"] = prefs.GetInt(ProfileKeys::CurrentCash);
  report["diamonds"] = prefs.GetInt(ProfileKeys::Diamond);
  report["unlockedLevels"] = prefs.GetInt(ProfileKeys::UnlockedLevels);
  return report;
}

}  // namespace nf
