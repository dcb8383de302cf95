// StatementFade: the look of the mission statement's "FadeIn": while the statement's
// Animator plays its "FadeIn" state the label fades out and back in (out over the first
// half, when the selection changes the text, in over the second).
#pragma once

#include "engine/core/component.h"

namespace nf {

class StatementFade final : public Behaviour {
 public:
  void LateUpdate() override;
};

}  // namespace nf
