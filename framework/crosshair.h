// Crosshair: the aiming mark at the centre of the screen, drawn while the component is
// enabled. The game switches it off during the intro, pauses and the bullet view.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace nf {

class Crosshair : public Behaviour {
 public:
  std::string Mark = "+";  // text drawn at the centre of the screen
  float Size = 32;         // side of the square the mark is centred in, pixels

  void OnGUI() override;
};

}  // namespace nf
