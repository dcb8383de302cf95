// AISense: the sense volume of an enemy — a trigger volume on the enemy's object or
// below it. The player's hierarchy entering it, and again leaving it, tells the enemy
// it has noticed the player. The physics step calls its trigger callbacks.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace nf {

class AIBehaviour;

class AISense final : public Behaviour {
 public:
  Ref<AIBehaviour> aibehave;  // the enemy sensing: the first AIBehaviour on this object or above, found at start

  void Start() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  // Something whose object is `other` crossed the volume's boundary, in or out: only
  // the player's own hierarchy (its root tagged "Player") wakes the enemy.
  void Sense(GameObject& other);
};

}  // namespace nf
