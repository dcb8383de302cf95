// Graphic: a visible screen UI element (a text or an image) with its colour. A graphic
// that is a raycast target takes pointer presses, and blocks what lies beneath it.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace nf {

class Graphic : public Behaviour {
 public:
  Color color{1, 1, 1, 1};
  bool raycastTarget = true;
};

}  // namespace nf
