// Registers the enemies' component types (AIBehaviour, AISense, EnemyHealth and the
// world triggers) with their fields and methods for scene files, animation events,
// Invoke and SendMessage. The program calls it once at start-up.
#pragma once

namespace nf {

class TypeRegistry;

void RegisterEnemyTypes(TypeRegistry& types);

}  // namespace nf
