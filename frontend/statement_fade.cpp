/*
 * Sets the label's opacity each frame from how far its animator has come in one state.
 */
#include "frontend/statement_fade.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/animator.h"
#include "engine/ui/text.h"

namespace nf {

namespace {

constexpr std::string_view kFadeState = "FadeIn";

}  // namespace

void StatementFade::LateUpdate() {
  Text* label = GetComponent<Text>();
  const Animator* animator = GetComponent<Animator>();
  if (!label || !animator) return;
  float alpha = 1;
  if (animator->currentStateName() == kFadeState) {
    const float t = std::clamp(static_cast<float>(animator->normalizedTime()), 0.0f, 1.0f);
    // A V shape: t = 0 gives 1, 0.25 gives 0.5, 0.5 gives 0, and 1 gives 1 again.
    alpha = std::abs(1.0f - 2.0f * t);
  }
  label->color.a = alpha;
}

}  // namespace nf
