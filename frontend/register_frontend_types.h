// The front end's component types: the splash, the main menu and its privacy consent, the
// level selection and its small helpers.
#pragma once

namespace nf {

class TypeRegistry;

void RegisterFrontendTypes(TypeRegistry& types);

}  // namespace nf
