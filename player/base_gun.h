// BaseGun: the firing cycle of a gun held by a character. Each frame (in its late step,
// or earlier through UpdateManually) it decides how many shots leave the muzzle, scatters
// their bullets in the error cone, casts each bullet's ray, picks the hit by the gun's
// filters, builds the hit record and launches a projectile that carries it. The
// character writes the requests; the magazine is the derived gun's (Gun).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "framework/callback_list.h"
#include "framework/character_weapon.h"
#include "framework/hit.h"
#include "framework/weapon_type.h"
#include "player/gun_recoil.h"
#include "player/shot_raycast.h"

namespace nf {

class CharacterHealth;
class CharacterMotor;
class IGunListener;

class BaseGun : public Behaviour, public CharacterWeapon {
 public:
  // The most ray hits one bullet considers.
  static constexpr int kMaxRayHits = 16;

  WeaponType Type = WeaponType::Pistol;  // kind of gun; also the kind of its hits
  std::string Name = "Gun";              // display name
  float Zoom = 30;                       // field of view while aiming through it, degrees
  std::string Scope;                     // scope image drawn while scoping; empty: none
  float Rate = 7;                        // shots per second, > 0
  int32_t BulletsPerShot = 1;            // bullets one shot fires (above 1 for a shotgun)
  bool ConsumeSingleBulletPerShot = true;  // one round per shot; false: one per bullet
  float Distance = 50;                   // length of a shot's ray, world units
  float Damage = 10;                     // damage of one bullet before the shooter's multiplier
  float Error = 0;                       // width of the scatter cone, degrees
  Ref<GameObject> Aim;                   // muzzle: shots start there along its forward axis
  Ref<GameObject> Bullet;                // projectile template, or none
  float DamageResponseWaitTime = 1;      // seconds, copied into each hit as its reaction delay
  GunRecoil Recoil;                      // handed to the character after each shot
  Ref<CharacterMotor> Character;         // the character holding the gun; it fires only then
  bool AutoReload = true;                // the character reloads it when the trigger finds it empty
  bool PumpAfterFire = false;            // the character pumps it after each shot

  CallbackList<> MagazineLoadStarted, FullyLoaded, BulletLoadStarted, BulletLoaded, PumpStarted, Pumped, Fired,
      EmptyFire, FireStarted, FireStopped;
  CallbackList<Hit> SuccessfulyHit;  // raised for each bullet that struck an object

  // ---- requests from the character (plain flag writes) ----
  void TryFireNow() { _isFiringOnNextUpdate = true; }
  void FireWhenReady() override { _isGoingToFire = true; }
  void CancelFire() override { _isGoingToFire = false; }
  void Allow(bool allow) override { _isAllowed = allow; }
  void SetupRaycastThisFrame(Vector3 origin, Vector3 target) override;
  void AddErrorThisFrame(float degrees) { _additionalError += degrees; }
  void SetBaseErrorMultiplierThisFrame(float multiplier) { _errorMultiplier = multiplier; }
  // Spares characters of `side` (a fire condition); CancelFireCondition lifts it.
  void SetFireCondition(int32_t side);
  void CancelFireCondition() { _hasFireCondition = false; }
  // Runs this frame's cycle now, if it has not run yet.
  void UpdateManually();

  // ---- the magazine, kept by the derived gun ----
  int LoadedBulletsLeft() const override = 0;
  virtual void Consume() = 0;
  bool LoadMagazine() override = 0;
  virtual bool LoadBullet() = 0;
  bool CanLoad() const override = 0;

  // ---- derived values ----
  Vector3 Origin() const;
  Vector3 Direction() const;
  Vector3 RaycastTarget() const;
  // A shot left the muzzle in this frame.
  bool HasJustFired() const { return _hasJustFired; }

  // CharacterWeapon
  void AttachToCharacter(CharacterMotor* character) override;
  float AimFieldOfView() const override { return Zoom; }
  float ShotRange() const override { return Distance; }
  bool ReloadsWhenEmpty() const override { return AutoReload; }

  void LateUpdate() override;

 protected:
  // Calls `notice` on every gun listener of the object, in component order; the list is
  // taken at each notice, so components added since are heard too.
  template <class F>
  void NotifyListeners(F notice) const;

 private:
  void RunCycle();
  // One bullet; false when it did not fire (its chosen hit was a friend).
  bool FireBullet(bool takesRound);
  Vector3 ScatteredDirection(Vector3 forward);
  // The nearest of the ray's hits that the gun's filters let through, or nullptr.
  const ShotRayHit* ChooseHit(std::size_t count, float minimumDistance) const;
  bool IsFriend(const CharacterHealth* health) const;
  Hit BuildHit(Vector3 point, Vector3 direction, GameObject* target) const;
  void Launch(const Hit& hit, Vector3 point, GameObject* target);

  float _fireWait = 0;
  bool _isGoingToFire = false;
  bool _isFiringOnNextUpdate = false;
  bool _isAllowed = false;
  bool _wasAllowedAndFiring = false;
  bool _hasJustFired = false;
  bool _isUsingCustomRaycast = false;
  Vector3 _customRaycastOrigin{0};
  Vector3 _customRaycastTarget{0};
  float _additionalError = 0;
  float _errorMultiplier = 1;
  bool _isIgnoringSelf = true;
  bool _hasFireCondition = false;
  int32_t _fireConditionSide = 0;
  std::array<ShotRayHit, kMaxRayHits> _hits{};
  int _lastCycleFrame = -1;  // frame whose cycle has run
};

template <class F>
void BaseGun::NotifyListeners(F notice) const {
  for (IGunListener* listener : gameObject().GetComponents<IGunListener>()) notice(*listener);
}

}  // namespace nf
