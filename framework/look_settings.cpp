/*
 * Reads and writes the player's look settings in the stored profile. Reading replaces an
 * out-of-range number by its default, while writing clamps it to the nearest limit.
 */
#include "framework/look_settings.h"

#include <algorithm>

#include "engine/prefs/player_prefs.h"

namespace nf {
namespace {

float StoredFloat(const PlayerPrefs& prefs, std::string_view key, float fallback, float lowest, float highest) {
  const float value = prefs.GetFloat(key, fallback);
  // NaN fails both comparisons and so also gives the fallback.
  return value >= lowest && value <= highest ? value : fallback;
}

}  // namespace

LookSettings LookSettings::Load(const PlayerPrefs& prefs) {
  LookSettings settings;
  settings.sensitivity = StoredFloat(prefs, kSensitivityKey, kDefaultSensitivity, kMinSensitivity, kMaxSensitivity);
  settings.touchSensitivity =
      StoredFloat(prefs, kTouchSensitivityKey, kDefaultSensitivity, kMinSensitivity, kMaxSensitivity);
  settings.invert = prefs.GetInt(kInvertKey, 0) == 1;
  settings.fieldOfView = StoredFloat(prefs, kFieldOfViewKey, kDefaultFieldOfView, kMinFieldOfView, kMaxFieldOfView);
  return settings;
}

void LookSettings::Store(PlayerPrefs& prefs, const LookSettings& settings) {
  // Clamping before the write keeps the player's intent: a field of view of 120 is stored as 100,
  // whereas an unclamped 120 would load as the default 60.
  prefs.SetFloat(kSensitivityKey, std::clamp(settings.sensitivity, kMinSensitivity, kMaxSensitivity));
  prefs.SetFloat(kTouchSensitivityKey, std::clamp(settings.touchSensitivity, kMinSensitivity, kMaxSensitivity));
  prefs.SetInt(kInvertKey, settings.invert ? 1 : 0);
  prefs.SetFloat(kFieldOfViewKey, std::clamp(settings.fieldOfView, kMinFieldOfView, kMaxFieldOfView));
}

}  // namespace nf
