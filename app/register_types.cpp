#include "app/register_types.h"

#include "engine/core/type_registry.h"

namespace nf {

void RegisterAllTypes(TypeRegistry& /*types*/) {}

}  // namespace nf
