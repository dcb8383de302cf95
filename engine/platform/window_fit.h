// The largest window of a requested shape that fits the space a display offers: a size
// that fits is kept, a larger one shrinks with its aspect ratio kept (never below one
// screen coordinate a side), so a stored size from a bigger monitor still opens whole.
#pragma once

#include "engine/core/math.h"

namespace nf {

// `available` is the display's usable area in screen coordinates; a side of 0 or less
// means it is unknown and the request is kept.
glm::ivec2 FitWithin(glm::ivec2 requested, glm::ivec2 available);

}  // namespace nf
