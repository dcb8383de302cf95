/*
 * Keeps the game's settings in one table and carries their values from the stored profile to the
 * engine. Each entry fixes a key, a default and either a range or a list of choices, and reading,
 * writing, stepping and captioning all work from such an entry. ReadSetting puts the default in
 * place of an unusable stored value but leaves the profile as it is. ApplySettings reads through
 * it and hands the results to the application and the render, effects and audio systems. Storing
 * or deleting a value does not reach the engine, so a caller follows it with ApplySettings.
 */
#include "settings/game_settings.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <sstream>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/effects/effects_system.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/render_system.h"
#include "framework/input_bindings.h"
#include "framework/look_settings.h"

namespace nf {
namespace {

SettingDefinition Number(std::string_view key, std::string_view label, float defaultValue, float lowest, float highest,
                   float step) {
  return SettingDefinition{key, label, SettingKind::Number, defaultValue, lowest, highest, step, {}, {}};
}

// Captions pair with choices by index, so both lists need the same length; SettingCaption indexes
// one with a position found in the other.
SettingDefinition Choice(std::string_view key, std::string_view label, int defaultValue, std::vector<int> choices,
                   std::vector<std::string_view> captions) {
  return SettingDefinition{key, label, SettingKind::Choice, static_cast<float>(defaultValue), 0, 0, 0, std::move(choices),
                     std::move(captions)};
}

SettingDefinition Toggle(std::string_view key, std::string_view label, bool defaultValue) {
  return Choice(key, label, defaultValue ? 1 : 0, {0, 1}, {"Off", "On"});
}

// The order here is the row order of the settings screen. A default must lie within its own range
// or choices, because ReadSetting returns it unchecked when the key is absent.
std::vector<SettingDefinition> MakeDefinitions() {
  using L = LookSettings;
  namespace k = settings_keys;
  return {
      Number(L::kSensitivityKey, "Mouse sensitivity", L::kDefaultSensitivity, L::kMinSensitivity, L::kMaxSensitivity, 0.1f),
      Number(L::kTouchSensitivityKey, "Touch sensitivity", L::kDefaultSensitivity, L::kMinSensitivity, L::kMaxSensitivity,
             0.1f),
      Toggle(L::kInvertKey, "Invert look", false),
      Number(L::kFieldOfViewKey, "Field of view", L::kDefaultFieldOfView, L::kMinFieldOfView, L::kMaxFieldOfView, 5),
      Number(k::kBrightness, "Brightness", 1, 0.5f, 2, 0.1f),
      Choice(k::kQuality, "Quality", 2, {0, 1, 2}, {"Low", "Medium", "High"}),
      Choice(k::kFrameRateCap, "Frame rate", 60, {30, 60, 120, 0}, {"30", "60", "120", "Uncapped"}),
      Toggle(k::kVsync, "Vsync", true),
      Number(k::kMusicVolume, "Music volume", 1, 0, 1, 0.1f),
      Number(k::kEffectsVolume, "Effects volume", 1, 0, 1, 0.1f),
      Toggle(k::kSubtitles, "Subtitles", false),
  };
}

// Words the "expected" part of ReadSetting's log line, such as "a float from 0.5 to 2" or "an int,
// one of 0, 1, 2".
std::string Describe(const SettingDefinition& setting) {
  std::ostringstream out;
  if (setting.kind == SettingKind::Number) {
    out << "a float from " << setting.lowest << " to " << setting.highest;
  } else {
    out << "an int, one of";
    for (size_t i = 0; i < setting.choices.size(); ++i) out << (i ? ", " : " ") << setting.choices[i];
  }
  return out.str();
}

bool IsChoice(const SettingDefinition& setting, int value) {
  return std::find(setting.choices.begin(), setting.choices.end(), value) != setting.choices.end();
}

}  // namespace

const std::vector<SettingDefinition>& SettingDefinitions() {
  // Built on the first call and not changed afterwards, so the pointers FindSetting returns into
  // it stay valid while the program runs.
  static const std::vector<SettingDefinition> definitions = MakeDefinitions();
  return definitions;
}

const SettingDefinition* FindSetting(std::string_view key) {
  for (const SettingDefinition& setting : SettingDefinitions()) {
    if (setting.key == key) return &setting;
  }
  // An unknown key gives null. ApplySettings dereferences the result untested, so each key it
  // reads has to stay in the table.
  return nullptr;
}

float ReadSetting(const PlayerPrefs& prefs, const SettingDefinition& setting, Log* log) {
  if (!prefs.HasKey(setting.key)) return setting.defaultValue;
  // A read that falls back to the marker default shows a value of another type.
  std::string stored;
  bool valid = false;
  float value = setting.defaultValue;
  if (setting.kind == SettingKind::Number) {
    // NaN lies in no range, so as a marker it hides no valid value; a stored NaN is likewise
    // reported as not a float.
    const float read = prefs.GetFloat(setting.key, std::numeric_limits<float>::quiet_NaN());
    if (std::isnan(read)) {
      stored = "not a float";
    } else {
      stored = "is " + SettingCaption(setting, read);
      valid = read >= setting.lowest && read <= setting.highest;
      value = read;
    }
  } else {
    // INT_MIN is not among the choices of any setting, which leaves it free to mark a failed read.
    const int read = prefs.GetInt(setting.key, INT_MIN);
    if (read == INT_MIN) {
      stored = "not an int";
    } else {
      stored = "is " + std::to_string(read);
      valid = IsChoice(setting, read);
      value = static_cast<float>(read);
    }
  }
  if (valid) return value;
  if (log) {
    log->Info("settings: the stored \"" + std::string(setting.key) + "\" " + stored + ", expected " + Describe(setting) +
              "; using the default " + SettingCaption(setting, setting.defaultValue));
  }
  return setting.defaultValue;
}

void WriteSetting(PlayerPrefs& prefs, const SettingDefinition& setting, float value) {
  if (setting.kind == SettingKind::Number) {
    // The finite test comes first because std::clamp would let NaN through. An infinity also
    // becomes the default, not the nearer end of the range.
    prefs.SetFloat(setting.key, std::clamp(std::isfinite(value) ? value : setting.defaultValue, setting.lowest, setting.highest));
    return;
  }
  int nearest = setting.choices.front();
  for (int choice : setting.choices) {
    // The strict comparison keeps the earlier choice on a tie: 45 for the frame rate is 15 away
    // from both 30 and 60, and stores 30.
    if (std::abs(static_cast<float>(choice) - value) < std::abs(static_cast<float>(nearest) - value)) nearest = choice;
  }
  prefs.SetInt(setting.key, nearest);
}

float SteppedSetting(const SettingDefinition& setting, float value, int direction) {
  if (setting.kind == SettingKind::Number) {
    // Whole steps from the bottom of the range, so repeated steps land on round values.
    const float steps = std::round((value - setting.lowest) / setting.step) + static_cast<float>(direction);
    // Brightness 1 stepped up is round(0.5 / 0.1) + 1 = 6 steps, so 0.5 + 6 * 0.1 = 1.1. At the
    // top, 2, the clamp holds the value where it is.
    return std::clamp(setting.lowest + steps * setting.step, setting.lowest, setting.highest);
  }
  const auto count = static_cast<int>(setting.choices.size());
  auto at = static_cast<int>(std::find(setting.choices.begin(), setting.choices.end(), static_cast<int>(value)) -
                             setting.choices.begin());
  // A value that is not among the choices counts as the first one, and the step is taken from
  // there.
  if (at >= count) at = 0;
  // The remainder of a negative number is negative in C++, hence the added count. Stepping down
  // from index 0 of 4 gives -1, then 3, the last choice.
  at = ((at + direction) % count + count) % count;
  return static_cast<float>(setting.choices[static_cast<size_t>(at)]);
}

std::string SettingCaption(const SettingDefinition& setting, float value) {
  if (setting.kind == SettingKind::Choice) {
    for (size_t i = 0; i < setting.choices.size(); ++i) {
      // Exact comparison works because the choices are small integers, which a float holds
      // exactly.
      if (static_cast<float>(setting.choices[i]) == value) return std::string(setting.captions[i]);
    }
    return std::to_string(static_cast<int>(value));
  }
  std::ostringstream out;
  // Rounds to two decimals so that float error from stepping does not show; the stream drops
  // trailing zeros, so 1.0 reads "1".
  out << std::round(value * 100) / 100;
  return out.str();
}

QualityPreset QualityPresetOf(int level) {
  switch (level) {
    case 0: return {0.5f, 2, 0.25f, false};
    case 1: return {0.75f, 4, 0.5f, true};
    // Level 2 and any level not listed get the full preset.
    default: return {1.0f, kMaxPointLightsPerDraw, 1.0f, true};
  }
}

void ApplySettings(World& world, Log* log) {
  const PlayerPrefs& prefs = world.prefs();
  auto read = [&](std::string_view key) { return ReadSetting(prefs, *FindSetting(key), log); };
  // The look settings are checked here too, so that a bad stored one is reported once.
  for (std::string_view key : {LookSettings::kSensitivityKey, LookSettings::kTouchSensitivityKey,
                               LookSettings::kInvertKey, LookSettings::kFieldOfViewKey, settings_keys::kSubtitles}) {
    read(key);
  }
  const int quality = static_cast<int>(read(settings_keys::kQuality));
  const QualityPreset preset = QualityPresetOf(quality);
  Application& application = world.application();
  application.qualityLevel = quality;
  application.frameRateCap = static_cast<int>(read(settings_keys::kFrameRateCap));
  application.vsync = read(settings_keys::kVsync) != 0;
  // A system the world lacks is skipped together with its settings; those are then not read, so a
  // bad stored value among them is not logged here.
  if (RenderSystem* render = world.GetSystem<RenderSystem>()) {
    render->quality.renderScale = preset.renderScale;
    render->quality.lightsPerObject = preset.lightsPerObject;
    render->quality.detailedFog = preset.detailedFog;
    render->quality.gamma = read(settings_keys::kBrightness);
  }
  if (EffectsSystem* effects = world.GetSystem<EffectsSystem>()) effects->particleShare = preset.particleShare;
  if (AudioSystem* audio = world.GetSystem<AudioSystem>()) {
    audio->mixer().SetGroupVolume(SoundGroup::Music, read(settings_keys::kMusicVolume));
    audio->mixer().SetGroupVolume(SoundGroup::Effects, read(settings_keys::kEffectsVolume));
  }
}

void ResetAllSettings(PlayerPrefs& prefs) {
  // Deleting the keys, instead of storing defaults, makes later reads fall back to the table.
  // Other keys of the profile stay.
  for (const SettingDefinition& setting : SettingDefinitions()) prefs.DeleteKey(setting.key);
  prefs.DeleteKey(InputBindings::kKey);
}

}  // namespace nf
