// The component types of services/ (the ad service), registered with the world's type
// registry so scenes, buttons, Invoke and SendMessage reach them by name. The program
// calls it once at start-up, with the other folders' registrations.
#pragma once

namespace nf {

class TypeRegistry;

void RegisterServicesTypes(TypeRegistry& types);

}  // namespace nf
