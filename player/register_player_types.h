// Registers the player-side component types (health, body parts, the gun, projectiles,
// gun tuning) with the engine's registry, so scenes and prefabs can name them. The
// program calls it once at start-up, after RegisterFrameworkTypes.
#pragma once

namespace nf {

class TypeRegistry;

void RegisterPlayerTypes(TypeRegistry& types);

}  // namespace nf
