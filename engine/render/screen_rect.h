// A rectangle in screen pixels measured from the top left of the frame, as the screen UI
// lays things out. Used by the UI batch and by text layout.
#pragma once

namespace nf {

struct ScreenRect {
  float x = 0;       // left edge, pixels from the frame's left
  float y = 0;       // top edge, pixels from the frame's top
  float width = 0;   // pixels, >= 0
  float height = 0;  // pixels, >= 0

  friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

}  // namespace nf
