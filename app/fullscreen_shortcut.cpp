/*
 * Keeps the held state of both Alt keys between calls and answers each event with whether it
 * completes the shortcut.
 */
#include "app/fullscreen_shortcut.h"

namespace nf {

bool FullscreenShortcut::Pressed(const PlatformEvent& event) {
  switch (event.type) {
    case PlatformEventType::KeyDown:
    case PlatformEventType::KeyUp: {
      const bool down = event.type == PlatformEventType::KeyDown;
      if (event.key == "Left Alt") leftAlt_ = down;
      if (event.key == "Right Alt") rightAlt_ = down;
      if (!down || event.repeat) return false;
      return event.key == "F11" || ((event.key == "Return" || event.key == "Keypad Enter") && (leftAlt_ || rightAlt_));
    }
    case PlatformEventType::FocusLost:
      // A key-up may now go elsewhere; a stale flag would turn a later plain Enter into the
      // shortcut.
      leftAlt_ = rightAlt_ = false;
      return false;
    default:
      return false;
  }
}

}  // namespace nf
