// Turntable: turns its object slowly about its own up axis, as the armory's stand turns the
// gun on display.
#pragma once

#include "engine/core/component.h"

namespace nf {

class Turntable final : public Behaviour {
 public:
  float degreesPerSecond = 20;  // of scaled time; negative turns the other way

  void Update() override;
};

}  // namespace nf
