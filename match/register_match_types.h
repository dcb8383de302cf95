// Registers the mission's component types (GamePlay, HealthBar, Tags) with their fields
// and methods by name, for scene files, button bindings, animation events and Invoke.
// The program calls it once at start-up, after the engine's, the framework's and the
// player's types.
#pragma once

namespace nf {

class TypeRegistry;

void RegisterMatchTypes(TypeRegistry& types);

}  // namespace nf
