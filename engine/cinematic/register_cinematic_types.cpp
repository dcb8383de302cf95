/*
 * Ties CameraPath's scene-file names to its members, so changing a string here breaks scene files
 * that use the old one.
 */
#include "engine/cinematic/register_cinematic_types.h"

#include "engine/cinematic/camera_path.h"
#include "engine/core/type_registry.h"

namespace nf {

void RegisterCinematicTypes(TypeRegistry& types) {
  types.Register<CameraPath>("CameraPath", [](TypeBuilder<CameraPath>& t) {
    t.Field("points", &CameraPath::points)
        .Field("pathCamera", &CameraPath::pathCamera)
        .Field("playTime", &CameraPath::playTime, {0, 3600, "seconds"});
  });
}

}  // namespace nf
