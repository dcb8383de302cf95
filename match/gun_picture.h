// GunPicture: a gun panel entry's picture of its gun, drawn from the gun's own model. When
// it starts it lays every part of the model (the mesh renderers under the gun's "Model")
// out as seen from the gun's right side, scaled to fit its rectangle, one image per part
// in the part's colour, turned as the part is. Sits on the picture's UI object.
#pragma once

#include "engine/core/component.h"

namespace nf {

class GunPicture final : public Behaviour {
 public:
  Ref<GameObject> gun;   // the gun whose model is drawn
  float margin = 0.08f;  // share of the rectangle left clear on each side

  void Start() override;
};

}  // namespace nf
