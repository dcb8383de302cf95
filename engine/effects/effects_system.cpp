/*
 * Keeps the list of woken particle systems and steps the ones on active objects, dropping entries
 * whose reference has gone empty.
 */
#include "engine/effects/effects_system.h"

#include "engine/core/world.h"
#include "engine/effects/particle_system.h"

namespace nf {

void EffectsSystem::Add(ParticleSystem& system) {
  system.runtime_.moves = movesParticles_;
  systems_.emplace_back(&system);
}

void EffectsSystem::Animate(World& world) {
  const float dt = world.time().deltaTime;
  bool anyRemoved = false;
  for (const Ref<ParticleSystem>& ref : systems_) {
    ParticleSystem* system = ref.get();
    if (!system) {
      anyRemoved = true;
      continue;
    }
    if (system->gameObject().activeInHierarchy()) system->Simulate(dt);
  }
  // Erasing waits until the loop is over, because it would invalidate the iterators the loop is
  // using.
  if (anyRemoved) std::erase_if(systems_, [](const Ref<ParticleSystem>& ref) { return !ref; });
}

}  // namespace nf
