/*
 * Keeps a character's alive state and the short-lived effects of shooting: recoil, camera shake
 * and raised aim. Recoil adds up until TakeRecoil hands it over and clears it, so each kick is
 * applied once. Shake and aim are timers that Update counts down to zero.
 */
#include "framework/character_motor.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "framework/character_health_listener.h"

namespace nf {

namespace {
// How long a shot keeps the character's aim raised.
constexpr float kKeepAimingSeconds = 0.5f;
}  // namespace

void CharacterMotor::Die() {
  if (!IsAlive) return;
  // Cleared before the listeners run, so one that calls Die again changes nothing.
  IsAlive = false;
  for (ICharacterHealthListener* listener : gameObject().GetComponents<ICharacterHealthListener>()) {
    listener->OnDead();
  }
}

void CharacterMotor::Resurrect() {
  IsAlive = true;
  for (ICharacterHealthListener* listener : gameObject().GetComponents<ICharacterHealthListener>()) {
    listener->OnResurrect();
  }
}

void CharacterMotor::OnHit(Hit hit) {
  gameObject().SendMessage("OnTakenHit", hit, SendMessageOptions::DontRequireReceiver);
}

void CharacterMotor::InputPump(float /*delaySeconds*/) {}

void CharacterMotor::InputRecoil(float vertical, float horizontal, float recoveryRate) {
  // The sideways kick goes left or right at random.
  float side = random().value() < 0.5f ? -1.0f : 1.0f;
  pendingRecoil_ += Vector2(side * horizontal, vertical);
  recoilRecoveryRate_ = std::max(0.0f, recoveryRate);
}

void CharacterMotor::ShakeCamera(float intensity, float seconds) {
  // Overlapping shakes take the stronger and the longer value rather than adding up.
  shakeIntensity_ = std::max(shakeIntensity_, intensity);
  shakeSecondsLeft_ = std::max(shakeSecondsLeft_, seconds);
}

void CharacterMotor::KeepAiming() { keepAimingSecondsLeft_ = kKeepAimingSeconds; }

Vector2 CharacterMotor::TakeRecoil() {
  Vector2 recoil = pendingRecoil_;
  pendingRecoil_ = Vector2(0);
  return recoil;
}

void CharacterMotor::Update() {
  float dt = time().deltaTime;
  shakeSecondsLeft_ = std::max(0.0f, shakeSecondsLeft_ - dt);
  // Without this reset, an old strong shake would set the minimum for later, weaker ones.
  if (shakeSecondsLeft_ == 0) shakeIntensity_ = 0;
  keepAimingSecondsLeft_ = std::max(0.0f, keepAimingSecondsLeft_ - dt);
}

}  // namespace nf
