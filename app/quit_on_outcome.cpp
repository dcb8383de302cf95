/*
 * Polls the mission once per frame and, at the first outcome other than Running, logs it and asks
 * the application to quit; a latch keeps this from happening twice.
 */
#include "app/quit_on_outcome.h"

#include <string>

#include "engine/core/world.h"
#include "match/game_play.h"
#include "match/mission_outcome.h"

namespace nf {

void QuitOnOutcome::Animate(World& world) {
  if (ended_) return;
  if (!game_) game_ = world.FindObjectOfType<GamePlay>();
  if (!game_) return;
  const MissionOutcome outcome = OutcomeOf(*game_);
  if (outcome == MissionOutcome::Running) return;
  world.log().Info("mission " + std::string(MissionOutcomeName(outcome)) + "; the run ends (--quit-on-outcome)");
  ended_ = true;
  world.application().Quit();
}

}  // namespace nf
