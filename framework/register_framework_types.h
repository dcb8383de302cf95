// Registers the character framework's component types (controller, input, camera rig,
// inventory, motor, crosshair, aim assist, names, shields) with the engine's registry,
// so scenes and prefabs can name them. The program calls it once at start-up.
#pragma once

namespace nf {

class TypeRegistry;

void RegisterFrameworkTypes(TypeRegistry& types);

}  // namespace nf
