// Registers the cinematic module's component type (CameraPath) with its fields for
// scene files.
#pragma once

namespace nf {

class TypeRegistry;

void RegisterCinematicTypes(TypeRegistry& types);

}  // namespace nf
