// Registers the effects module's component type (ParticleSystem) with its fields and
// methods for scene files, bindings and SendMessage.
#pragma once

namespace nf {

class TypeRegistry;

void RegisterEffectsTypes(TypeRegistry& types);

}  // namespace nf
