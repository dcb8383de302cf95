// Canvas: the root of a screen UI tree. It scales its reference resolution to the
// window, blending between matching the width and the height, so a layout made for a
// landscape phone holds on desktop windows too, and keeps the UI inside the display's
// safe area. Canvases draw over the scene in sortingOrder, later ones on top.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace nf {

class Canvas : public Behaviour {
 public:
  // The size a layout is made for, canvas units.
  Vector2 referenceResolution{1280, 720};
  // 0 scales by the width, 1 by the height, in between a blend of the two.
  float matchWidthOrHeight = 0.5f;
  int sortingOrder = 0;

  // Pixels per canvas unit for a screen of `screenSize` pixels.
  float ScaleFactor(Vector2 screenSize) const;
};

}  // namespace nf
