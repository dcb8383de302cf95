#include "app/register_types.h"

#include "engine/core/type_registry.h"
#include "engine/ui/register_ui_types.h"
#include "services/register_services_types.h"

namespace nf {

void RegisterAllTypes(TypeRegistry& types) {
  RegisterUiTypes(types);
  RegisterServicesTypes(types);
}

}  // namespace nf
