// GunPanel: what the in-mission gun panel's own buttons do. The mission controller
// opens the panel (and freezes the game); this component, on the panel, marks the guns
// the player owns when it opens, equips the gun of an entry when that entry is chosen,
// and closes the panel. The scene binds each entry to Choose with the entry's index and
// binds Close (and Choose) together with GamePlay's resume, which unfreezes the game.
#pragma once

#include <cstdint>

#include "engine/core/component.h"

namespace nf {

class GamePlay;

class GunPanel final : public Behaviour {
 public:
  Ref<GamePlay> game;  // the mission controller: its player and the panel's gun names

  void OnEnable() override;
  // Equips gun `index` of the player's inventory (the entry's index) and closes the panel.
  void Choose(int32_t index);
  void Close();
};

}  // namespace nf
