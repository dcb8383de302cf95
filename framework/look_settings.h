// LookSettings: the player's look sensitivity and invert-look, kept in the stored
// profile under keys of the character framework. ThirdPersonInput reads them every
// frame; a settings screen writes them.
#pragma once

#include <string_view>

namespace nf {

class PlayerPrefs;

struct LookSettings {
  // float: multiplier of the look speed, 0.1–5; reads kDefaultSensitivity when absent.
  static constexpr std::string_view kSensitivityKey = "FrameworkLookSensitivity";
  // int: non-zero turns the vertical look upside down; reads 0 when absent.
  static constexpr std::string_view kInvertKey = "FrameworkInvertLook";
  static constexpr float kDefaultSensitivity = 1.0f;
  static constexpr float kMinSensitivity = 0.1f;
  static constexpr float kMaxSensitivity = 5.0f;

  float sensitivity = kDefaultSensitivity;  // within kMinSensitivity … kMaxSensitivity
  bool invert = false;                      // moving up looks down

  // The stored values; a stored sensitivity out of range is brought within it.
  static LookSettings Load(const PlayerPrefs& prefs);
  static void Store(PlayerPrefs& prefs, const LookSettings& settings);
};

}  // namespace nf
