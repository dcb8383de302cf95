// FakeGun: a gun for the framework's tests — it counts fire requests and reloads,
// records the aim ray it is handed and zooms to 20 degrees.
#pragma once

#include "engine/core/component.h"
#include "framework/character_weapon.h"

namespace nf::testing {

class FakeGun : public Behaviour, public CharacterWeapon {
 public:
  void AttachToCharacter(CharacterMotor* c) override { character = c; }
  void FireWhenReady() override { ++fireRequests; }
  void CancelFire() override {}
  void Allow(bool) override {}
  void SetupRaycastThisFrame(Vector3 origin, Vector3 target) override { rayOrigin = origin, rayTarget = target; }
  bool LoadMagazine() override { return ++reloads > 0; }
  bool CanLoad() const override { return true; }
  int LoadedBulletsLeft() const override { return 5; }
  float AimFieldOfView() const override { return 20; }
  float ShotRange() const override { return 10; }
  bool ReloadsWhenEmpty() const override { return true; }
  CharacterMotor* character = nullptr;
  int fireRequests = 0, reloads = 0;
  Vector3 rayOrigin{0}, rayTarget{0};
};

}  // namespace nf::testing
