// WeaponDescription: one equippable weapon of a character's inventory — the item
// objects it shows in the hands, where it is holstered, an optional shield, how it is
// handled and aimed. The controller equips a whole record; the game copies records
// and reads none of their fields.
#pragma once

#include <cstdint>

#include "engine/core/field_codec.h"

namespace nf {

// How the camera behaves while the weapon is aimed.
enum class WeaponAiming : int32_t {
  Zoom = 0,   // narrows the field of view to the gun's zoom
  Scope = 1,  // narrows it and covers the screen with the scope (ScopeOverlay)
};

struct WeaponDescription {
  Ref<GameObject> RightItem;     // object held in the right hand (a gun); shown while equipped
  Ref<GameObject> LeftItem;      // object held in the left hand, or none
  Ref<GameObject> RightHolster;  // shown while the right item is not equipped, or none
  Ref<GameObject> LeftHolster;   // shown while the left item is not equipped, or none
  Ref<GameObject> Shield;        // shield object shown while equipped, or none
  bool IsHeavy = false;          // slows walking while equipped (see ThirdPersonController)
  bool CanAimWhileMoving = true; // false: aiming stops the character
  WeaponAiming Aiming = WeaponAiming::Zoom;

  static void Fields(StructFields<WeaponDescription>& f) {
    f.Field("RightItem", &WeaponDescription::RightItem)
        .Field("LeftItem", &WeaponDescription::LeftItem)
        .Field("RightHolster", &WeaponDescription::RightHolster)
        .Field("LeftHolster", &WeaponDescription::LeftHolster)
        .Field("Shield", &WeaponDescription::Shield)
        .Field("IsHeavy", &WeaponDescription::IsHeavy)
        .Field("CanAimWhileMoving", &WeaponDescription::CanAimWhileMoving)
        .Field("Aiming", &WeaponDescription::Aiming);
  }
};

}  // namespace nf
