/*
 * Restores the static session fields to the values their declarations give them; an initial value
 * changed there must change here too.
 */
#include "state/game_constants_local.h"

namespace nf {

void GameConstantsLocal::ResetToInitialValues() {
  LevelNo = 3;
  enemiesToBeKilled = 0;
  enemiesToBeKilledLastPoint = 0;
  enemiesKilledCount = 0;
  maxLevels = 10;
  ApplyDamage = false;
  LevelCleared = false;
  PlayerKilled = false;
  AllyKilled = false;
  CivilianReleased = false;
  CivilianKilled = false;
  SelectedZone = Zone::Zone1;
}

}  // namespace nf
