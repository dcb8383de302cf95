// WeaponType: the kinds of weapon a character can hold. Guns carry one and the hits
// they make are typed after it; the values are stored in scene data as integers.
#pragma once

#include <cstdint>

namespace nf {

enum class WeaponType : int32_t {
  Pistol = 0,
  Rifle = 1,
  Shotgun = 2,
  Sniper = 3,
  Fist = 4,
  Machete = 5,
};

}  // namespace nf
