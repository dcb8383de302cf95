// AttackerIndicator: what the player's health tells the mission when a hit lands — the
// object that caused it, so the damage-direction arrow can point at it. The mission
// controller implements it; CharacterHealth finds it by type in the scene.
#pragma once

namespace nf {

class GameObject;

class AttackerIndicator {
 public:
  virtual ~AttackerIndicator() = default;
  virtual void SetEnemyDisplayIndicator(GameObject& attacker) = 0;
};

}  // namespace nf
