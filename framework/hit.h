// Hit: the record of one hit — where it struck, how hard, who caused it and what it
// struck. Guns and projectiles build it; "OnHit" and "OnTakenHit" messages carry it by
// value to the struck object, the character's motor and its health.
#pragma once

#include <cstdint>

#include "engine/core/field_codec.h"

namespace nf {

// Kind of weapon that caused a hit. The values are part of the hit record's format.
enum class HitType : int32_t {
  Pistol = 0,
  Rifle = 1,
  Shotgun = 2,
  Sniper = 3,
  Fist = 4,
  Machete = 5,
  PistolMelee = 6,
  RifleMelee = 7,
  ShotgunMelee = 8,
  SniperMelee = 9,
  Explosion = 10,
};

struct Hit {
  Vector3 Position{0};        // world point of the hit, metres
  Vector3 Normal{0};          // surface normal at the hit (unit, or zero when unknown)
  float Damage = 0;           // damage dealt before the receiving health's multiplier, ≥ 0
  Ref<GameObject> Attacker;   // the object that caused the hit; empty once removed
  Ref<GameObject> Target;     // the object that was hit; empty when nothing was struck
  HitType Type = HitType::Pistol;  // kind of weapon that caused it
  bool IsHead = false;        // the hit struck a head (a body part of damage scale 50)
  float ReactionDelay = 0;    // seconds before the target shows its hurt reaction, ≥ 0

  static void Fields(StructFields<Hit>& f) {
    f.Field("Position", &Hit::Position)
        .Field("Normal", &Hit::Normal)
        .Field("Damage", &Hit::Damage)
        .Field("Attacker", &Hit::Attacker)
        .Field("Target", &Hit::Target)
        .Field("Type", &Hit::Type)
        .Field("IsHead", &Hit::IsHead)
        .Field("ReactionDelay", &Hit::ReactionDelay);
  }
};

}  // namespace nf
