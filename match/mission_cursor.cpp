/*
 * Works out each frame from GamePlay's state whether the cursor is locked, applies that to the
 * input system, and listens for the pause key only while it is locked.
 */
#include "match/mission_cursor.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/prefs/player_prefs.h"
#include "match/game_play.h"

namespace nf {

bool MissionCursor::WantsLock(const GamePlay& game, float timeScale) {
  if (game.isEnd || timeScale <= 0) return false;
  // A panel under an inactive parent does not count as showing, and an unassigned one is skipped.
  for (const Ref<GameObject>* panel : {&game.objectivePanel, &game.videoPanel, &game.pausePanel, &game.revivePanel,
                                       &game.selectGunPanel, &game.levelClearedPanel, &game.levelFailedPanel,
                                       &game.ratePanel, &game.loadingPanel}) {
    if (*panel && (*panel)->activeInHierarchy()) return false;
  }
  return true;
}

void MissionCursor::Update() {
  GamePlay* game = GetComponent<GamePlay>();
  const bool locked = game && WantsLock(*game, time().timeScale);
  SetLocked(locked);
  const Input* input = world().GetSystem<Input>();
  // Stopping here keeps a pause press from opening the menu over another panel or a frozen game.
  if (!locked || !input) return;
  if (bindings_.Current(world().prefs(), log()).Pressed(*input, InputAction::Pause) ||
      input->GetGamepadButtonDown(GamepadButton::Start)) {
    game->OnClickPause();
  }
}

// No further Update would undo the lock, so the pointer is given back here.
void MissionCursor::OnDisable() { SetLocked(false); }

void MissionCursor::SetLocked(bool locked) {
  if (Input* input = world().GetSystem<Input>()) {
    input->cursorLockState = locked ? CursorLockMode::Locked : CursorLockMode::None;
    input->cursorVisible = !locked;
  }
}

}  // namespace nf
