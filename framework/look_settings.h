// LookSettings: how the player looks around — mouse and touch sensitivity, invert-look
// and the field of view — kept in the stored profile under keys of the character
// framework. ThirdPersonInput and ThirdPersonCamera read them every frame, so a change
// applies at once; the settings screen writes them.
#pragma once

#include <string_view>

namespace nf {

class PlayerPrefs;

struct LookSettings {
  // float: multiplier of the mouse's (and a game controller's) look speed.
  static constexpr std::string_view kSensitivityKey = "FrameworkLookSensitivity";
  // float: multiplier of a drag's look speed on the touch screen.
  static constexpr std::string_view kTouchSensitivityKey = "FrameworkTouchSensitivity";
  // int: 1 turns the vertical look upside down, 0 does not.
  static constexpr std::string_view kInvertKey = "FrameworkInvertLook";
  // float: vertical field of view when not aiming, degrees.
  static constexpr std::string_view kFieldOfViewKey = "FrameworkFieldOfView";
  static constexpr float kDefaultSensitivity = 1.0f;
  static constexpr float kMinSensitivity = 0.1f;
  static constexpr float kMaxSensitivity = 5.0f;
  static constexpr float kDefaultFieldOfView = 60.0f;
  static constexpr float kMinFieldOfView = 50.0f;
  static constexpr float kMaxFieldOfView = 100.0f;

  float sensitivity = kDefaultSensitivity;       // mouse, kMinSensitivity … kMaxSensitivity
  bool invert = false;                           // moving up looks down
  float touchSensitivity = kDefaultSensitivity;  // touch, kMinSensitivity … kMaxSensitivity
  float fieldOfView = kDefaultFieldOfView;       // kMinFieldOfView … kMaxFieldOfView

  // The stored values; one that is absent, of another type or out of its range reads as
  // its default (the game's settings say so once, when they are read at start).
  static LookSettings Load(const PlayerPrefs& prefs);
  static void Store(PlayerPrefs& prefs, const LookSettings& settings);
};

}  // namespace nf
