// QualitySetup: chooses the scene's camera by cost. Each time it is enabled it hides both
// prepared camera objects and shows the high-quality one when the quality preset is above
// the lowest and the graphics device reaches shader level 50, else the low-quality one.
#pragma once

#include "engine/core/component.h"

namespace nf {

class QualitySetup final : public Behaviour {
 public:
  Ref<GameObject> highQualityCamera;  // shown on capable devices at a preset above the lowest
  Ref<GameObject> lowQualityCamera;   // shown otherwise

  void OnEnable() override;
};

}  // namespace nf
