// Registers the animation module's component type (Animator) with its fields and
// methods for scene files, bindings and SendMessage.
#pragma once

namespace nf {

class TypeRegistry;

void RegisterAnimationTypes(TypeRegistry& types);

}  // namespace nf
