#include "player/character_health.h"

#include <algorithm>
#include <limits>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "framework/character_motor.h"
#include "player/attacker_indicator.h"
#include "state/game_constants_local.h"

namespace nf {

namespace {
// Object → its health, shared by every scene and world of the process. Keyed by the
// object's instance id, which is never reused, and checked for liveness on lookup.
std::unordered_map<uint64_t, Ref<CharacterHealth>>& Registry() {
  static std::unordered_map<uint64_t, Ref<CharacterHealth>> map;
  return map;
}

// The scene's mission controller, as the component that implements the indicator.
Component* FindIndicator(const World& world) {
  return dynamic_cast<Component*>(world.FindObjectOfType<AttackerIndicator>());
}
}  // namespace

CharacterHealth* CharacterHealth::Get(const GameObject& object) {
  auto found = Registry().find(object.instanceId());
  return found == Registry().end() ? nullptr : found->second.get();
}

bool CharacterHealth::Contains(const GameObject& object) { return Get(object) != nullptr; }

void CharacterHealth::Awake() {
  _motor = GetComponent<CharacterMotor>();
  _previousHealth = Health;
  _gamePlay = FindIndicator(world());
}

void CharacterHealth::OnEnable() { Registry()[gameObject().instanceId()] = this; }

void CharacterHealth::OnDisable() {
  auto found = Registry().find(gameObject().instanceId());
  if (found != Registry().end() && found->second == this) Registry().erase(found);
}

void CharacterHealth::Notify() {
  if (Health == _previousHealth) return;
  _previousHealth = Health;
  Changed.Raise(Health);
}

void CharacterHealth::Deal(float amount, bool isHead) {
  // A dead or invulnerable character ignores damage, so each death counts once.
  if (Health <= 0 || !IsTakingDamage) return;
  Health = std::clamp(Health - DamageMultiplier * amount, 0.0f, MaxHealth);
  Notify();
  if (Health > 0) return;
  if (!_motor) return;
  // The motor reports back through OnDead before the death is accounted.
  _motor->Die();
  if (IsPlayer) {
    GameConstantsLocal::PlayerKilled = true;
    log().Info("Player Killed.");
    return;
  }
  if (isHead) log().Info("This is your Headshot.");
  StartSequence(WaitToNullParent());
  GameConstantsLocal::enemiesKilledCount += 1;
  log().Info("Update Enememy Kills Count.");
}

void CharacterHealth::OnTakenHit(Hit hit) {
  Deal(hit.Damage, hit.IsHead);
  if (!IsPlayer || !hit.Attacker) return;
  if (!_gamePlay) _gamePlay = FindIndicator(world());
  if (auto* indicator = dynamic_cast<AttackerIndicator*>(_gamePlay.get())) {
    indicator->SetEnemyDisplayIndicator(*hit.Attacker);
  }
}

void CharacterHealth::Heal(float amount) {
  Health = std::clamp(Health + amount, 0.0f, MaxHealth);
  if (Health > std::numeric_limits<float>::min() && _motor && !_motor->IsAlive) _motor->Resurrect();
  if (!_isDead) Notify();
}

void CharacterHealth::OnDead() {
  Health = 0;
  bool wasDead = _isDead;
  _isDead = true;
  if (!wasDead) Died.Raise();
}

void CharacterHealth::OnResurrect() {
  _isDead = false;
  if (!(Health > std::numeric_limits<float>::min())) Health = 0.001f;
}

Sequence CharacterHealth::WaitToNullParent() {
  co_await WaitForSeconds{2.0f};
  transform().SetParent(nullptr);
  world().Destroy(gameObject(), 2.0f);
}

void CharacterHealth::LateUpdate() {
  if (_isDead) return;
  Health = std::clamp(Health + Regeneration * time().deltaTime, 0.0f, MaxHealth);
  Notify();
}

}  // namespace nf
