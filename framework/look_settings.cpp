#include "framework/look_settings.h"

#include <algorithm>

#include "engine/prefs/player_prefs.h"

namespace nf {

LookSettings LookSettings::Load(const PlayerPrefs& prefs) {
  LookSettings settings;
  settings.sensitivity =
      std::clamp(prefs.GetFloat(kSensitivityKey, kDefaultSensitivity), kMinSensitivity, kMaxSensitivity);
  settings.invert = prefs.GetInt(kInvertKey, 0) != 0;
  return settings;
}

void LookSettings::Store(PlayerPrefs& prefs, const LookSettings& settings) {
  prefs.SetFloat(kSensitivityKey, std::clamp(settings.sensitivity, kMinSensitivity, kMaxSensitivity));
  prefs.SetInt(kInvertKey, settings.invert ? 1 : 0);
}

}  // namespace nf
