// The keys that switch between fullscreen and a window: F11, and Enter while an Alt key
// is held. It follows the Alt keys through the window's events (an Alt released while
// the window was in the background counts as released).
#pragma once

#include "engine/platform/platform_event.h"

namespace nf {

class FullscreenShortcut {
 public:
  // Whether `event` is a press of the shortcut (auto-repeats are not); every event
  // passes through here so the Alt keys' state stays right.
  bool Pressed(const PlatformEvent& event);

 private:
  bool leftAlt_ = false;
  bool rightAlt_ = false;
};

}  // namespace nf
