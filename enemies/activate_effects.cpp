/*
 * The trigger callbacks pass straight to Entered and Left, which start and stop the particle
 * effect and the object's own sound, skipping whichever of the two is absent.
 */
#include "enemies/activate_effects.h"

#include "enemies/enemy_links.h"

namespace nf {

void ActivateEffects::OnTriggerEnter(Collider& other) { Entered(other.gameObject()); }

void ActivateEffects::OnTriggerExit(Collider&) { Left(); }

void ActivateEffects::Entered(const GameObject& other) {
  if (!other.CompareTag("Player")) return;
  if (particleEffect) particleEffect->Play();
  if (AudioSource* sound = GetComponent<AudioSource>()) sound->Play();
}

void ActivateEffects::Left() {
  if (particleEffect) particleEffect->Stop();
  if (AudioSource* sound = GetComponent<AudioSource>()) sound->Stop();
}

}  // namespace nf
