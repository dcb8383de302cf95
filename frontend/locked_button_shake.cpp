/*
 * Moves the target's x about a stored rest position for a short time and puts it back at the end.
 * shaking_ tells whether restX_ holds a position to restore, so stopping with no shake running
 * leaves the target alone.
 */
#include "frontend/locked_button_shake.h"

#include <cmath>
#include <numbers>

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"

namespace nf {

void LockedButtonShake::Shake() {
  if (refusalSound) refusalSound->Play();
  if (!target || seconds <= 0) return;
  // A press during a shake starts it over from the same rest position.
  StopShaking();
  StartSequence(ShakeOnce());
}

void LockedButtonShake::OnDisable() { StopShaking(); }

void LockedButtonShake::StopShaking() {
  if (!shaking_) return;
  StopAllSequences();
  if (target) target->anchoredPosition.x = restX_;
  shaking_ = false;
}

Sequence LockedButtonShake::ShakeOnce() {
  shaking_ = true;
  restX_ = target->anchoredPosition.x;
  for (float elapsed = 0; elapsed < seconds && target; elapsed += world().time().unscaledDeltaTime) {
    // The swing dies away evenly: with an amplitude of 14, halfway through it reaches at most 7
    // units.
    const float fade = 1.0f - elapsed / seconds;
    const float swing = std::sin(2.0f * std::numbers::pi_v<float> * frequency * elapsed);
    target->anchoredPosition.x = restX_ + amplitude * fade * swing;
    co_await NextFrame{};
  }
  if (target) target->anchoredPosition.x = restX_;
  shaking_ = false;
}

}  // namespace nf
