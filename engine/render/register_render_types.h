// Registers the render module's component types (MeshRenderer, Camera, Light,
// RenderSettings, ParticleSystemRenderer) with their fields for scene files.
#pragma once

namespace nf {

class TypeRegistry;

void RegisterRenderTypes(TypeRegistry& types);

}  // namespace nf
