// The settings' component types, registered by name for scenes and prefabs.
#pragma once

namespace nf {

class TypeRegistry;

void RegisterSettingsTypes(TypeRegistry& types);

}  // namespace nf
