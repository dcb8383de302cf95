// Registers the presentation's component types (twinkle, SkyboxReplacer, QualitySetup,
// SwichCameras, MouseLock, DeveloperOnly) with their fields for scene files. The program
// calls it once at start-up.
#pragma once

namespace nf {

class TypeRegistry;

void RegisterPresentationTypes(TypeRegistry& types);

}  // namespace nf
