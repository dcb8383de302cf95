// CharacterHealth: a character's health — it turns incoming hits into lost health,
// regenerates, heals, and carries the game's rules of death: the player's death sets
// the session's PlayerKilled, any other character's death counts a kill and removes the
// body. Every enabled health is registered under its object, so guns find what their
// rays struck. On the player it also tells the mission where each hit came from.
#pragma once

#include "engine/core/component.h"
#include "framework/callback_list.h"
#include "framework/character_health_listener.h"
#include "framework/hit.h"

namespace nf {

class AttackerIndicator;
class CharacterMotor;

class CharacterHealth final : public Behaviour, public ICharacterHealthListener {
 public:
  float Health = 100;             // current health, 0 … MaxHealth
  float MaxHealth = 100;          // upper bound of Health
  float Regeneration = 0;         // health regained per second while alive
  float DamageMultiplier = 1;     // every damage amount is multiplied by it
  bool IsTakingDamage = true;     // false: damage is ignored
  bool IsRegisteringHits = true;  // false: gun rays pass through this character's colliders
  bool IsPlayer = false;          // this health is the player's
  CallbackList<> Died;            // raised once when the character dies
  CallbackList<float> Changed;    // raised with the new health whenever it changed

  // The health registered for `object`, or nullptr; whether one is registered.
  static CharacterHealth* Get(const GameObject& object);
  static bool Contains(const GameObject& object);

  // Applies `amount` of damage (times DamageMultiplier); see the rules in the .cpp.
  void Deal(float amount, bool isHead);
  // Adds health and resurrects a dead character (the "Heal" message).
  void Heal(float amount);
  // "OnTakenHit" handler: the motor relays every hit the character takes.
  void OnTakenHit(Hit hit);
  void OnDead() override;
  void OnResurrect() override;
  // Body removal: 2 s after death the object leaves its parent, 2 s later the scene.
  Sequence WaitToNullParent();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  void Notify();

  Ref<CharacterMotor> _motor;
  bool _isDead = false;
  float _previousHealth = 100;
  Ref<Component> _gamePlay;  // the scene's AttackerIndicator, as a component
};

}  // namespace nf
