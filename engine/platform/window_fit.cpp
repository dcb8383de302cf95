/*
 * Scales by the tighter of the two side ratios, once unknown or sufficient space has been ruled
 * out.
 */
#include "engine/platform/window_fit.h"

#include <algorithm>

namespace nf {

glm::ivec2 FitWithin(glm::ivec2 requested, glm::ivec2 available) {
  if (available.x <= 0 || available.y <= 0) return requested;
  if (requested.x <= available.x && requested.y <= available.y) return requested;
  // 2560x1440 into 1280x1000 takes min(0.5, 0.69), giving 1280x720.
  const double scale = std::min(static_cast<double>(available.x) / requested.x, static_cast<double>(available.y) / requested.y);
  glm::ivec2 fitted{static_cast<int>(requested.x * scale), static_cast<int>(requested.y * scale)};
  return glm::clamp(fitted, glm::ivec2(1), available);
}

}  // namespace nf
