// AmmoCounter: the HUD's ammunition label, "loaded / reserve" of the gun the player holds,
// written every frame; empty while no gun is held. Sits on the label's object.
#pragma once

#include "engine/core/component.h"

namespace nf {

class ThirdPersonController;

class AmmoCounter final : public Behaviour {
 public:
  Ref<ThirdPersonController> player;  // whose held gun is counted

  void LateUpdate() override;
};

}  // namespace nf
