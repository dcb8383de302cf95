// Text: a label drawn in DejaVu Sans inside its rectangle.
#pragma once

#include <string>

#include "engine/ui/graphic.h"

namespace nf {

// Where the text sits in its rectangle.
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
                        LowerLeft, LowerCenter, LowerRight };

class Text final : public Graphic {
 public:
  Text() { raycastTarget = false; }
  std::string text;
  int fontSize = 24;  // canvas units, 1–512
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool wrap = true;  // break lines between words to fit the width
};

}  // namespace nf
