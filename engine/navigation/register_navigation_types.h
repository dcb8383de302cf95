// Registers the navigation module's component types (NavMeshSurface, NavMeshAgent)
// with their fields and methods for scene files, bindings and SendMessage. A registry
// that has them already is left as it is, so tools may call it after the program's
// own list.
#pragma once

namespace nf {

class TypeRegistry;

void RegisterNavigationTypes(TypeRegistry& types);

}  // namespace nf
