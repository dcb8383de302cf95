// PhysicsSettings: a scene's or a prefab's say in the physics layer matrix — the
// layer `layer` pairs only with the layers in `collidesWith`. It sets that row of the
// PhysicsSystem's world when its object wakes; the row stays after the object goes.
#pragma once

#include <vector>

#include "engine/core/component.h"

namespace nf {

class PhysicsSettings final : public Component {
 public:
  int layer = 0;                  // the layer whose pairs this decides, 0–31
  std::vector<int> collidesWith;  // the layers it pairs with, each 0–31; empty pairs with none

  void Awake() override;
};

}  // namespace nf
