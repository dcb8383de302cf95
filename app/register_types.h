// Every component type of the game and the engine, registered by name, so that scene
// files, bindings, animation events, Invoke and SendMessage can find them. The program
// and the asset validator share it.
#pragma once

namespace nf {

class TypeRegistry;

void RegisterAllTypes(TypeRegistry& types);

}  // namespace nf
