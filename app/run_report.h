// The run report of --report json: one JSON object on stdout at exit describing where
// the run ended.
#pragma once

#include "engine/core/field_codec.h"

namespace nf {

class World;

Json BuildRunReport(World& world);

}  // namespace nf
