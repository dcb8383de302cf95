// Registers the screen UI's component types with their fields for scene files.
#pragma once

namespace nf {

class TypeRegistry;

void RegisterUiTypes(TypeRegistry& types);

}  // namespace nf
