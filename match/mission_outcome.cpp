/*
 * Reads the outcome off the two panels rather than off GamePlay's own end flag.
 */
#include "match/mission_outcome.h"

#include "engine/core/game_object.h"
#include "match/game_play.h"

namespace nf {

MissionOutcome OutcomeOf(const GamePlay& game) {
  if (game.levelClearedPanel && game.levelClearedPanel->activeInHierarchy()) return MissionOutcome::Cleared;
  if (game.levelFailedPanel && game.levelFailedPanel->activeInHierarchy()) return MissionOutcome::Failed;
  // After the last kill this still holds for 5.5 scaled seconds (1.5 + 4), until the cleared panel
  // shows.
  return MissionOutcome::Running;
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
