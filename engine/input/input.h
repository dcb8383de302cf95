// Input: the keyboard, mouse, touch and game-controller state game code reads during a
// frame, and the cursor's lock and visibility. Events come from the window, a script or a bot through
// the same Queue call, and are applied together at the input phase, so every source
// drives the game exactly as a player's devices do.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/frame_system.h"
#include "engine/core/math.h"
#include "engine/platform/platform_event.h"

namespace nf {

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
  int64_t fingerId = 0;
  Vector2 position{0};       // screen pixels from the top left
  Vector2 deltaPosition{0};  // pixels moved this frame
  TouchPhase phase = TouchPhase::Began;
};

enum class CursorLockMode { None, Locked };

class Input final : public FrameSystem {
 public:
  // Hands an event in; it takes effect at the next input phase.
  void Queue(PlatformEvent event) { queued_.push_back(std::move(event)); }
  void ProcessInput(World& world) override;
  // The devices keep being read while the platform pauses the game: focus comes back
  // through them, and an ad's controls read the pointer.
  bool RunsDuringPlatformPause() const override { return true; }

  // Keys by their names ("W", "Space", "Escape", "Left Shift"), case-insensitive.
  bool GetKey(std::string_view key) const;
  bool GetKeyDown(std::string_view key) const;  // pressed during this frame
  bool GetKeyUp(std::string_view key) const;    // released during this frame
  // Every key pressed during this frame, by its name in lower case.
  const std::set<std::string, std::less<>>& keysPressed() const { return pressed_; }

  bool GetMouseButton(MouseButton button) const;
  bool GetMouseButtonDown(MouseButton button) const;
  bool GetMouseButtonUp(MouseButton button) const;
  Vector2 mousePosition() const { return mousePosition_; }  // pixels from the top left
  Vector2 mouseDelta() const { return mouseDelta_; }        // pixels moved this frame
  float mouseScroll() const { return mouseScroll_; }        // notches this frame

  // The game controller (any connected one): where an axis stands (sticks −1…1, x right
  // and y down; triggers 0…1) and its buttons as the keys' are read.
  float GetGamepadAxis(GamepadAxis axis) const { return axes_[static_cast<int>(axis)]; }
  bool GetGamepadButton(GamepadButton button) const { return padHeld_[static_cast<int>(button)]; }
  bool GetGamepadButtonDown(GamepadButton button) const { return padPressed_[static_cast<int>(button)]; }
  bool GetGamepadButtonUp(GamepadButton button) const { return padReleased_[static_cast<int>(button)]; }

  // Fingers on the screen this frame, including those lifted during it (phase Ended).
  const std::vector<Touch>& touches() const { return touches_; }

  // Pixel size of the screen; the window host keeps it current (headless: 1280 × 720).
  Vector2 screenSize{1280, 720};

  // The window host applies these each frame; headless they are just values.
  CursorLockMode cursorLockState = CursorLockMode::None;
  bool cursorVisible = true;

 private:
  static std::string Normalised(std::string_view key);
  static int Index(MouseButton button) { return static_cast<int>(button); }
  void Apply(World& world, const PlatformEvent& event);

  std::vector<PlatformEvent> queued_;
  std::set<std::string, std::less<>> held_;
  std::set<std::string, std::less<>> pressed_;
  std::set<std::string, std::less<>> released_;
  bool buttonHeld_[5] = {};
  bool buttonPressed_[5] = {};
  bool buttonReleased_[5] = {};
  Vector2 mousePosition_{0};
  Vector2 mouseDelta_{0};
  float mouseScroll_ = 0;
  std::vector<Touch> touches_;
  float axes_[kGamepadAxisCount] = {};
  bool padHeld_[kGamepadButtonCount] = {};
  bool padPressed_[kGamepadButtonCount] = {};
  bool padReleased_[kGamepadButtonCount] = {};
};

}  // namespace nf
