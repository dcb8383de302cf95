// ParticleBurst: a number of particles emitted at once at a time within each cycle
// of a particle system's emission. Scene data: {"time": 0, "count": 30}.
#pragma once

#include "engine/core/field_codec.h"

namespace nf {

struct ParticleBurst {
  float time = 0.0f;  // seconds into the cycle, 0 – the system's duration
  int count = 30;     // particles, ≥ 0

  static void Fields(StructFields<ParticleBurst>& fields) {
    fields.Field("time", &ParticleBurst::time).Field("count", &ParticleBurst::count);
  }
};

}  // namespace nf
