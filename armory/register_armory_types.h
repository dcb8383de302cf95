// Registers the armory's component types for scene data.
#pragma once

namespace nf {

class TypeRegistry;

void RegisterArmoryTypes(TypeRegistry& types);

}  // namespace nf
