// vDestroySelf: an object that removes itself after a delay of scaled time, or at once
// when the player touches it (entering its trigger volume or colliding with it). The
// engine calls Start; the physics step calls the contact callbacks.
#pragma once

#include "engine/core/component.h"

namespace nf {

class vDestroySelf final : public Behaviour {
 public:
  float delay = 0.0f;  // lifetime of the object, seconds of scaled time, ≥ 0

  void Start() override;
  void OnTriggerEnter(Collider& other) override;
  void OnCollisionEnter(const Collision& collision) override;

  // `other` touched the object: the player removes it at once, anything else does not.
  void Touched(const GameObject& other);

 private:
  Sequence DestroyAfterDelay();
};

}  // namespace nf
