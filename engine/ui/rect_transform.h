// RectTransform: where a UI element sits inside its parent's rectangle. Anchors and
// pivot are fractions of the parent (0, 0 its top left; 1, 1 its bottom right); sizes
// and positions are canvas units: of the reference resolution on a screen canvas, which
// the canvas scales to the window, and of the canvas object's transform on a world-space
// canvas, whose own RectTransform sizes the panel. Rotation turns the element about its
// pivot on the canvas.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace nf {

class RectTransform final : public Component {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  // Offset of the pivot from its anchor point, canvas units (+x right, +y down).
  Vector2 anchoredPosition{0, 0};
  // Size beyond the anchors' span: the size itself when both anchors of an axis meet.
  Vector2 sizeDelta{100, 100};
  // Degrees counter-clockwise on screen, about the pivot.
  float rotation = 0;
  Vector2 scale{1, 1};

  // Stretches over the whole parent rectangle.
  void FillParent() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    anchoredPosition = {0, 0};
  }
};

}  // namespace nf
