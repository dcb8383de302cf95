// Light: a point or directional light on its object. A point light shines from the
// object's position up to its range; a directional light shines along the object's
// forward axis everywhere. The render system gathers the enabled ones on active objects.
#pragma once

#include "engine/core/component.h"
#include "engine/core/field_codec.h"
#include "engine/core/math.h"

namespace nf {

enum class LightType { Point, Directional };

class Light final : public Behaviour {
 public:
  LightType type = LightType::Point;  // scene data: "lightType" ("type" names the component)
  Color color{1, 1, 1, 1};  // linear RGBA, 0–1
  float intensity = 1;      // multiplies the colour, >= 0
  float range = 10;         // point lights: metres, no light at or beyond it, > 0
};

// Scene data: "Point" or "Directional".
template <>
struct FieldCodec<LightType> {
  static Status Read(LightType& value, const Json& j, LoadContext& context);
  static void Remap(LightType&, const RemapTable&) {}
};

}  // namespace nf
