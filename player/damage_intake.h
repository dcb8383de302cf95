// DamageIntake: an enemy's own damage intake, which a projectile calls when it reaches
// an object tagged "Enemy". The enemy's behaviour component implements it; the amount
// taken is the enemy's own.
#pragma once

namespace nf {

class DamageIntake {
 public:
  virtual ~DamageIntake() = default;
  virtual void Takedamage() = 0;
};

}  // namespace nf
