// ParticleShape: where a particle system's new particles start and which way they fly.
// Scene data names it "cone" or "sphere".
#pragma once

#include "engine/core/field_codec.h"

namespace nf {

enum class ParticleShape {
  Cone,    // from a disc of `radius` about the object, along its forward (+Z) axis, spread
           // up to the cone's angle at the disc's rim
  Sphere,  // from inside a ball of `radius` about the object, flying straight outward
};

template <>
struct FieldCodec<ParticleShape> {
  static Status Read(ParticleShape& value, const Json& j, LoadContext&) {
    if (j == "cone") {
      value = ParticleShape::Cone;
    } else if (j == "sphere") {
      value = ParticleShape::Sphere;
    } else {
      // Built with append: GCC 12 reports a false -Wrestrict for the nested "+" form.
      std::string message = "expected \"cone\" or \"sphere\", got ";
      message.append(j.is_string() ? j.dump() : JsonKind(j));
      return Status::Error(message);
    }
    return Status::Ok();
  }
  static void Remap(ParticleShape&, const RemapTable&) {}
};

}  // namespace nf
