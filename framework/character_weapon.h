// CharacterWeapon: what the character controller asks of the gun it holds — fire
// requests, the aim ray of this frame, reloading and the zoom to aim with. The gun
// component implements it; the controller finds it on the equipped weapon's item.
#pragma once

#include "engine/core/math.h"

namespace nf {

class CharacterMotor;

class CharacterWeapon {
 public:
  virtual ~CharacterWeapon() = default;

  // The character whose hands hold the gun, or nullptr when it is put away.
  virtual void AttachToCharacter(CharacterMotor* character) = 0;
  // A shot is wanted in this frame's cycle; CancelFire withdraws the request.
  virtual void FireWhenReady() = 0;
  virtual void CancelFire() = 0;
  // Whether the character lets the gun fire now.
  virtual void Allow(bool allow) = 0;
  // Shoot along this ray in this frame instead of the muzzle's.
  virtual void SetupRaycastThisFrame(Vector3 origin, Vector3 target) = 0;
  // Reloads a whole magazine at once; false when nothing could be loaded.
  virtual bool LoadMagazine() = 0;
  virtual bool CanLoad() const = 0;
  virtual int LoadedBulletsLeft() const = 0;
  // Field of view in degrees while aiming through this gun.
  virtual float AimFieldOfView() const = 0;
  // Length of a shot's ray in world units.
  virtual float ShotRange() const = 0;
  // The character reloads an empty gun by itself when the trigger is pulled.
  virtual bool ReloadsWhenEmpty() const = 0;
};

}  // namespace nf
