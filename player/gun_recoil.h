// GunRecoil: how one shot kicks the character's view and shakes its camera. A gun
// hands it to the character after each shot that left the muzzle.
#pragma once

#include "engine/core/field_codec.h"

namespace nf {

struct GunRecoil {
  float Vertical = 1.5f;        // degrees the view kicks up per shot
  float Horizontal = 0.25f;     // degrees the view kicks sideways per shot
  float RecoveryRate = 1;       // per second, ≥ 0: the outstanding kick falls as e^(−rate·t); 0 keeps it
  float ShakeIntensity = 1;     // strength of the camera shake
  float ShakeTime = 0.25f;      // seconds the camera shakes

  static void Fields(StructFields<GunRecoil>& f) {
    f.Field("Vertical", &GunRecoil::Vertical)
        .Field("Horizontal", &GunRecoil::Horizontal)
        .Field("RecoveryRate", &GunRecoil::RecoveryRate)
        .Field("ShakeIntensity", &GunRecoil::ShakeIntensity)
        .Field("ShakeTime", &GunRecoil::ShakeTime);
  }
};

}  // namespace nf
