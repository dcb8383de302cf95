#include "engine/render/dynamic_resolution.h"

#include <algorithm>
#include <cmath>

namespace nf {
namespace {

// A lowering aims the median frame at this share of the budget.
constexpr double kAimedShare = 0.9;

}  // namespace

void DynamicResolution::AddFrame(double busySeconds, double budgetSeconds) {
  if (!(budgetSeconds > 0) || !std::isfinite(busySeconds) || busySeconds < 0) return;
  if (framesUnjudged_ > 0) {
    --framesUnjudged_;
    return;
  }
  frames_[static_cast<std::size_t>(framesSeen_++)] = busySeconds / budgetSeconds;
  if (framesSeen_ < kFramesJudged) return;
  framesSeen_ = 0;
  auto middle = frames_.begin() + kFramesJudged / 2;
  std::nth_element(frames_.begin(), middle, frames_.end());
  const double median = *middle;
  if (median > kSlowShare) {
    // As if the whole frame went with the scene's pixels, whose count goes with the share
    // squared: the part that does not shrink only makes the cut too small, never too deep.
    const double cut = std::sqrt(kAimedShare / median);
    const int aimed = static_cast<int>(std::floor(steps_ * cut + 1e-6));
    steps_ = std::max(kLowestSteps, std::min(steps_ - 1, aimed));
  } else if (median < kFastShare) {
    steps_ = std::min(kFullSteps, steps_ + 1);
  }
}

void DynamicResolution::Reset() {
  framesSeen_ = 0;
  framesUnjudged_ = kFramesJudged;
  steps_ = kFullSteps;
}

}  // namespace nf
