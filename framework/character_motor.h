// CharacterMotor: a character's life and the body side of its weapon handling. It owns
// alive/dead, tells the object's health listeners about death and resurrection, relays
// every "OnHit" that reaches the object as "OnTakenHit", and takes the notices its gun
// sends while firing (start and stop, recoil, camera shake). The camera rig consumes
// the recoil and shake it collects.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "framework/hit.h"

namespace nf {

class CharacterMotor final : public Behaviour {
 public:
  bool IsAlive = true;          // false from Die() until Resurrect()
  float DamageMultiplier = 1;   // scales the damage of the hits this character's guns make, ≥ 0
  int32_t Side = 0;             // the character's side; a gun under a fire condition spares it
  bool IsFiring = false;        // read-only: the held gun is wanted to fire and allowed to

  // Marks the character dead and calls OnDead on every health listener of the object;
  // nothing happens when it is already dead.
  void Die();
  // Marks the character alive and calls OnResurrect on every health listener.
  void Resurrect();
  // "OnHit" handler: passes the hit on as "OnTakenHit" to the object's components.
  void OnHit(Hit hit);

  // ---- notices from the held gun ----
  void OnGunFireStarted() { IsFiring = true; }
  void OnGunFireStopped() { IsFiring = false; }
  // The gun wants a pump action `delaySeconds` from now; this character does not pump.
  void InputPump(float delaySeconds);
  // Kick of one shot, in degrees: up and sideways (the side is drawn at random), and the
  // rate per second at which the view recovers from the kicks still outstanding (≥ 0).
  void InputRecoil(float vertical, float horizontal, float recoveryRate);
  // Shake of the view, of `intensity` for `seconds`.
  void ShakeCamera(float intensity, float seconds);
  // The gun fired or tried to: the character keeps its aim up for a moment.
  void KeepAiming();

  // ---- for the camera rig ----
  // Recoil collected since the last call (x: yaw degrees, y: pitch degrees up), cleared.
  Vector2 TakeRecoil();
  // Recovery rate of the last kick, per second; 0 before any shot.
  float recoilRecoveryRate() const { return recoilRecoveryRate_; }
  float shakeIntensity() const { return shakeIntensity_; }
  float shakeSecondsLeft() const { return shakeSecondsLeft_; }
  // Seconds left of the raised aim that the last shot asked for.
  float keepAimingSecondsLeft() const { return keepAimingSecondsLeft_; }

  void Update() override;

 private:
  Vector2 pendingRecoil_{0};
  float recoilRecoveryRate_ = 0;
  float shakeIntensity_ = 0;
  float shakeSecondsLeft_ = 0;
  float keepAimingSecondsLeft_ = 0;
};

}  // namespace nf
