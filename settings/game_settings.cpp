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

SettingSpec Number(std::string_view key, std::string_view label, float defaultValue, float lowest, float highest,
                   float step) {
  return SettingSpec{key, label, SettingKind::Number, defaultValue, lowest, highest, step, {}, {}};
}

SettingSpec Choice(std::string_view key, std::string_view label, int defaultValue, std::vector<int> choices,
                   std::vector<std::string_view> captions) {
  return SettingSpec{key, label, SettingKind::Choice, static_cast<float>(defaultValue), 0, 0, 0, std::move(choices),
                     std::move(captions)};
}

SettingSpec Toggle(std::string_view key, std::string_view label, bool defaultValue) {
  return Choice(key, label, defaultValue ? 1 : 0, {0, 1}, {"Off", "On"});
}

std::vector<SettingSpec> MakeSpecs() {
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

std::string Describe(const SettingSpec& spec) {
  std::ostringstream out;
  if (spec.kind == SettingKind::Number) {
    out << "a float from " << spec.lowest << " to " << spec.highest;
  } else {
    out << "an int, one of";
    for (size_t i = 0; i < spec.choices.size(); ++i) out << (i ? ", " : " ") << spec.choices[i];
  }
  return out.str();
}

bool IsChoice(const SettingSpec& spec, int value) {
  return std::find(spec.choices.begin(), spec.choices.end(), value) != spec.choices.end();
}

}  // namespace

const std::vector<SettingSpec>& SettingSpecs() {
  static const std::vector<SettingSpec> specs = MakeSpecs();
  return specs;
}

const SettingSpec* FindSetting(std::string_view key) {
  for (const SettingSpec& spec : SettingSpecs()) {
    if (spec.key == key) return &spec;
  }
  return nullptr;
}

float ReadSetting(const PlayerPrefs& prefs, const SettingSpec& spec, Log* log) {
  if (!prefs.HasKey(spec.key)) return spec.defaultValue;
  // A read that falls back to the marker default shows a value of another type.
  std::string stored;
  bool valid = false;
  float value = spec.defaultValue;
  if (spec.kind == SettingKind::Number) {
    const float read = prefs.GetFloat(spec.key, std::numeric_limits<float>::quiet_NaN());
    if (std::isnan(read)) {
      stored = "not a float";
    } else {
      stored = "is " + SettingCaption(spec, read);
      valid = read >= spec.lowest && read <= spec.highest;
      value = read;
    }
  } else {
    const int read = prefs.GetInt(spec.key, INT_MIN);
    if (read == INT_MIN) {
      stored = "not an int";
    } else {
      stored = "is " + std::to_string(read);
      valid = IsChoice(spec, read);
      value = static_cast<float>(read);
    }
  }
  if (valid) return value;
  if (log) {
    log->Info("settings: the stored \"" + std::string(spec.key) + "\" " + stored + ", expected " + Describe(spec) +
              "; using the default " + SettingCaption(spec, spec.defaultValue));
  }
  return spec.defaultValue;
}

void WriteSetting(PlayerPrefs& prefs, const SettingSpec& spec, float value) {
  if (spec.kind == SettingKind::Number) {
    prefs.SetFloat(spec.key, std::clamp(std::isfinite(value) ? value : spec.defaultValue, spec.lowest, spec.highest));
    return;
  }
  int nearest = spec.choices.front();
  for (int choice : spec.choices) {
    if (std::abs(static_cast<float>(choice) - value) < std::abs(static_cast<float>(nearest) - value)) nearest = choice;
  }
  prefs.SetInt(spec.key, nearest);
}

float SteppedSetting(const SettingSpec& spec, float value, int direction) {
  if (spec.kind == SettingKind::Number) {
    // Whole steps from the bottom of the range, so repeated steps land on round values.
    const float steps = std::round((value - spec.lowest) / spec.step) + static_cast<float>(direction);
    return std::clamp(spec.lowest + steps * spec.step, spec.lowest, spec.highest);
  }
  const auto count = static_cast<int>(spec.choices.size());
  auto at = static_cast<int>(std::find(spec.choices.begin(), spec.choices.end(), static_cast<int>(value)) -
                             spec.choices.begin());
  if (at >= count) at = 0;
  at = ((at + direction) % count + count) % count;
  return static_cast<float>(spec.choices[static_cast<size_t>(at)]);
}

std::string SettingCaption(const SettingSpec& spec, float value) {
  if (spec.kind == SettingKind::Choice) {
    for (size_t i = 0; i < spec.choices.size(); ++i) {
      if (static_cast<float>(spec.choices[i]) == value) return std::string(spec.captions[i]);
    }
    return std::to_string(static_cast<int>(value));
  }
  std::ostringstream out;
  out << std::round(value * 100) / 100;
  return out.str();
}

QualityPreset QualityPresetOf(int level) {
  switch (level) {
    case 0: return {0.5f, 2, 0.25f, false};
    case 1: return {0.75f, 4, 0.5f, true};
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
  for (const SettingSpec& spec : SettingSpecs()) prefs.DeleteKey(spec.key);
  prefs.DeleteKey(InputBindings::kKey);
}

}  // namespace nf
