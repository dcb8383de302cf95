// MissionCursor: the desktop mouse during a mission. While the mission runs and no
// panel wants the pointer, the cursor is locked to the view and hidden, so moving the
// mouse looks around; whenever a panel shows (objective, intro, pause, revive, gun
// choice, the outcome panels) or the game is frozen, the cursor is free to press its
// buttons. The pause key (Escape unless rebound) or a controller's Start during play
// opens the pause menu. Sits next to GamePlay.
#pragma once

#include "engine/core/component.h"
#include "framework/input_bindings.h"

namespace nf {

class GamePlay;

class MissionCursor final : public Behaviour {
 public:
  void Update() override;
  void OnDisable() override;

  // Whether the mission wants the cursor locked this frame.
  static bool WantsLock(const GamePlay& game, float timeScale);

 private:
  void SetLocked(bool locked);

  StoredBindings bindings_;
};

}  // namespace nf
