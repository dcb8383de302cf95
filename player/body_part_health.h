// BodyPartHealth: a body-part collider of a character (its head, say). It passes the
// hits that strike it on to the owning character's health, scaled by the part's
// damage scale; a scale of exactly 50 marks a head. Parts are registered under their
// objects like healths, so guns can tell a body part's trigger from any other.
#pragma once

#include "engine/core/component.h"
#include "framework/hit.h"

namespace nf {

class CharacterHealth;

class BodyPartHealth final : public Behaviour {
 public:
  // The scale that marks a head, compared for exact equality.
  static constexpr float kHeadDamageScale = 50;

  Ref<CharacterHealth> TargetOveride;  // owner set in the scene; wins over the search
  float DamageScale = 1;               // multiplier of the damage of hits on this part

  static BodyPartHealth* Get(const GameObject& object);
  static bool Contains(const GameObject& object);

  // TargetOveride if set, else the owner found when created.
  CharacterHealth* Target() const;
  // "OnHit" handler: scales the hit and sends it on to the owner's object.
  void OnHit(Hit hit);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Ref<CharacterHealth> _target;
  // Set while the part forwards a hit: a part on its owner's own object hears its
  // forwarded hit again and must let it pass on to the owner's motor.
  bool forwarding_ = false;
};

}  // namespace nf
