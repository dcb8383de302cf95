#include "match/mission_outcome.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "match/game_play.h"

namespace nf {

MissionOutcome OutcomeOf(const GamePlay& game) {
  if (game.levelClearedPanel && game.levelClearedPanel->activeInHierarchy()) return MissionOutcome::Cleared;
  if (game.levelFailedPanel && game.levelFailedPanel->activeInHierarchy()) return MissionOutcome::Failed;
  return MissionOutcome::Running;
}

std::optional<MissionOutcome> CurrentMissionOutcome(const World& world) {
  const GamePlay* game = world.FindObjectOfType<GamePlay>();
  if (!game) return std::nullopt;
  return OutcomeOf(*game);
}

std::string_view MissionOutcomeName(MissionOutcome outcome) {
  switch (outcome) {
    case MissionOutcome::Cleared: return "cleared";
    case MissionOutcome::Failed: return "failed";
    case MissionOutcome::Running: break;
  }
  return "running";
}

}  // namespace nf
