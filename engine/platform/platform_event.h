// One system event (keyboard, mouse, finger, game controller, window focus, quit) as a plain struct.
// Window::PollEvents fills a list of them each frame; the input layer reads only these,
// so nothing above the platform sees an SDL type.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/math.h"

namespace nf {

enum class PlatformEventType {
  Quit,             // the user closed the window or the system asked the program to end
  KeyDown,
  KeyUp,
  MouseMotion,
  MouseButtonDown,
  MouseButtonUp,
  MouseWheel,
  FingerDown,
  FingerMove,
  FingerUp,
  FocusGained,      // the window got keyboard focus (the application is in front)
  FocusLost,        // the window lost focus or was minimised, or the app went to the background
  Resized,          // the window's size changed; the drawable size may have changed with it
  GamepadAxis,      // a game controller's stick or trigger moved
  GamepadButtonDown,
  GamepadButtonUp,
};

// A game controller's sticks and triggers as SDL's game-controller mapping names them.
enum class GamepadAxis { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight };
inline constexpr int kGamepadAxisCount = 6;

// A game controller's buttons, in the order of SDL's game-controller mapping.
enum class GamepadButton {
  A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
  DpadUp, DpadDown, DpadLeft, DpadRight,
};
inline constexpr int kGamepadButtonCount = 15;

enum class MouseButton { Left, Right, Middle, Back, Forward };

struct PlatformEvent {
  PlatformEventType type = PlatformEventType::Quit;
  // KeyDown/KeyUp: SDL's name of the key ("A", "Space", "Left Shift", "Escape", "Return").
  std::string key;
  // KeyDown: true when this is the keyboard's auto-repeat of a held key.
  bool repeat = false;
  // Mouse events: position in the window's drawable pixels from the top left (more
  // than its screen coordinates on a high-density display), as the UI is laid out.
  // Finger events: position in the window, 0–1 on each axis from the top left.
  Vector2 position{0};
  // MouseMotion: movement since the last motion event in screen coordinates (also
  // reported while the cursor is locked). FingerMove: movement in 0–1 window units.
  Vector2 delta{0};
  // MouseButtonDown/Up: which button.
  MouseButton button = MouseButton::Left;
  // MouseWheel: notches scrolled; +x to the right, +y away from the user.
  Vector2 wheel{0};
  // Finger events: the system's id of the touching finger, stable from down to up.
  std::int64_t fingerId = 0;
  // Finger events: pressure 0–1 (1 where the device does not measure it).
  float pressure = 1;
  // Mouse events that SDL synthesised from a finger (the finger events come too).
  bool fromTouch = false;
  // GamepadAxis: which axis and where it stands: sticks −1…1 (x right, y down), triggers 0…1.
  GamepadAxis axis = GamepadAxis::LeftX;
  float axisValue = 0;
  // GamepadButtonDown/Up: which button.
  GamepadButton gamepadButton = GamepadButton::A;
  // Resized: the new window size in screen coordinates.
  int width = 0;
  int height = 0;
};

}  // namespace nf
