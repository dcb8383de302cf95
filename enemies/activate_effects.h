// ActivateEffects: a volume that plays an effect and its object's sound while the player
// stands in it. The player entering starts them; anything leaving stops them. The
// physics step calls its trigger callbacks.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace nf {

class ParticleSystem;

class ActivateEffects final : public Behaviour {
 public:
  Ref<ParticleSystem> particleEffect;  // the effect played; the sound is the object's AudioSource

  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  // The rules by the other object: entering tests for the player, leaving does not.
  void Entered(const GameObject& other);
  void Left();
};

}  // namespace nf
