// LockedButtonShake: how a locked mission refuses a press. It sits on a level button's
// lock face, which lies over the button and takes the press: Shake() plays the refusal
// sound and shakes the button sideways for a moment, so the player sees that the mission
// is not open yet. Bound to the lock face's own button in scene data.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/sequence.h"

namespace nf {

class AudioSource;
class RectTransform;

class LockedButtonShake final : public Behaviour {
 public:
  Ref<RectTransform> target;  // what shakes: the level button
  Ref<AudioSource> refusalSound;  // played on each refused press; none: silent
  float seconds = 0.35f;      // length of one shake, > 0
  float amplitude = 14.0f;     // canvas units either side of the rest position
  float frequency = 14.0f;    // swings per second

  void Shake();
  // A shake cut short (the lock face hidden) leaves the button at rest.
  void OnDisable() override;

 private:
  Sequence ShakeOnce();
  void StopShaking();
  bool shaking_ = false;
  float restX_ = 0;  // the target's anchored x before the shake
};

}  // namespace nf
