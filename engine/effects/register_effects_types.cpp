/*
 * Ties the names used in data and calls to the members of ParticleSystem, with ranges and units
 * for some of the numeric fields.
 */
#include "engine/effects/register_effects_types.h"

#include "engine/core/type_registry.h"
#include "engine/effects/particle_system.h"

namespace nf {

void RegisterEffectsTypes(TypeRegistry& types) {
  // The strings are separate from the C++ identifiers, so renaming a member can leave its string,
  // and the scenes that use it, unchanged.
  types.Register<ParticleSystem, Component>("ParticleSystem", [](TypeBuilder<ParticleSystem>& t) {
    // The lower ends here can lie below what the simulation uses: a duration of 0.001 runs as a
    // 0.01 second cycle, and a startLifetime of 0 as 0.001 seconds.
    t.Field("duration", &ParticleSystem::duration, {0.001, 3600, "seconds"})
        .Field("looping", &ParticleSystem::looping)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("maxParticles", &ParticleSystem::maxParticles, {0, 100000, "particles"})
        .Field("startLifetime", &ParticleSystem::startLifetime, {0, 3600, "seconds"})
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize, {0, 1000, "units"})
        .Field("startColor", &ParticleSystem::startColor)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("rateOverTime", &ParticleSystem::rateOverTime, {0, 100000, "particles per second"})
        .Field("bursts", &ParticleSystem::bursts)
        .Field("shape", &ParticleSystem::shape)
        .Field("radius", &ParticleSystem::radius, {0, 1000, "units"})
        .Field("angle", &ParticleSystem::angle)
        .Method("Play", &ParticleSystem::Play)
        .Method("Stop", &ParticleSystem::Stop)
        .Method("Clear", &ParticleSystem::Clear)
        .Method("Emit", &ParticleSystem::Emit);
  });
}

}  // namespace nf
