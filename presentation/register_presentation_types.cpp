/*
 * Describes the presentation components to the engine's registry, pairing each type and field name
 * with its C++ counterpart.
 */
#include "presentation/register_presentation_types.h"

#include "engine/core/type_registry.h"
#include "engine/render/light.h"
#include "presentation/developer_only.h"
#include "presentation/mouse_lock.h"
#include "presentation/quality_setup.h"
#include "presentation/skybox_replacer.h"
#include "presentation/swich_cameras.h"
#include "presentation/twinkle.h"

namespace nf {

void RegisterPresentationTypes(TypeRegistry& types) {
  types.Register<twinkle>("twinkle", [](TypeBuilder<twinkle>& t) {
    // The flame and its glowing material are not listed, because Start finds them by name among
    // the torch's renderers. Start also replaces torchLight, and baseIntensity when both light and
    // flame are found.
    t.Field("baseIntensity", &twinkle::baseIntensity).Field("torchLight", &twinkle::torchLight);
  });
  types.Register<SkyboxReplacer>("SkyboxReplacer", [](TypeBuilder<SkyboxReplacer>& t) {
    // The findShader hook stays out of the description, so it can be set only from code.
    t.Field("skyCube", &SkyboxReplacer::skyCube);
  });
  types.Register<QualitySetup>("QualitySetup", [](TypeBuilder<QualitySetup>& t) {
    t.Field("highQualityCamera", &QualitySetup::highQualityCamera).Field("lowQualityCamera", &QualitySetup::lowQualityCamera);
  });
  types.Register<SwichCameras>("SwichCameras", [](TypeBuilder<SwichCameras>& t) {
    t.Field("CameraHigh", &SwichCameras::CameraHigh)
        .Field("CameraMed", &SwichCameras::CameraMed)
        .Field("CameraLow", &SwichCameras::CameraLow);
  });
  // MouseLock has no fields, so it needs no builder function.
  types.Register<MouseLock>("MouseLock");
  types.Register<DeveloperOnly>("DeveloperOnly", [](TypeBuilder<DeveloperOnly>& t) {
    t.Field("objects", &DeveloperOnly::objects);
  });
}

}  // namespace nf
