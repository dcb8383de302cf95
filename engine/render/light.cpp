/*
 * Reads a light's type from its exact, case-sensitive scene name, leaving the value untouched when
 * it returns an error.
 */
#include "engine/render/light.h"

namespace nf {

Status FieldCodec<LightType>::Read(LightType& value, const Json& j, LoadContext&) {
  if (j == "Point") {
    value = LightType::Point;
  } else if (j == "Directional") {
    value = LightType::Directional;
  } else {
    return Status::Error("expected \"Point\" or \"Directional\", got " + j.dump());
  }
  return Status::Ok();
}

}  // namespace nf
