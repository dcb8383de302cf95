// GameSettings: the settings of the game's own, one stored key each — look sensitivity
// for mouse and touch, invert-look and field of view (the character framework's keys),
// brightness, quality preset, frame-rate cap and vsync, music and effects volume,
// subtitles — with their defaults and ranges, how a stored value is checked, how they
// reach the engine, and the reset of them all (key bindings included). The master volume
// of the main menu's slider ("Volume") is not one of them: it stays the listener's volume,
// applied on top.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace nf {

class Log;
class PlayerPrefs;
class World;

enum class SettingKind {
  Number,  // a float between lowest and highest, stepped by step
  Choice,  // an int, one of choices
};

struct SettingDefinition {
  std::string_view key;    // the stored key
  std::string_view label;  // as the settings screen shows it
  SettingKind kind = SettingKind::Number;
  float defaultValue = 0;
  float lowest = 0;  // Number
  float highest = 0;
  float step = 0;
  std::vector<int> choices;                // Choice: the stored values, in the screen's order
  std::vector<std::string_view> captions;  // Choice: how each shows
};

// The game's stored keys, besides the framework's LookSettings and InputBindings keys.
namespace settings_keys {
inline constexpr std::string_view kBrightness = "SettingsBrightness";        // float gamma 0.5–2, 1
inline constexpr std::string_view kQuality = "SettingsQuality";              // int 0 low, 1 medium, 2 high (2)
inline constexpr std::string_view kFrameRateCap = "SettingsFrameRateCap";    // int 30, 60, 120 or 0 uncapped (60)
inline constexpr std::string_view kVsync = "SettingsVsync";                  // int 1 on, 0 off (1)
inline constexpr std::string_view kMusicVolume = "SettingsMusicVolume";      // float 0–1, 1
inline constexpr std::string_view kEffectsVolume = "SettingsEffectsVolume";  // float 0–1, 1
inline constexpr std::string_view kSubtitles = "SettingsSubtitles";          // int 1 on, 0 off (0)
}  // namespace settings_keys

// Every setting, in the settings screen's order.
const std::vector<SettingDefinition>& SettingDefinitions();
const SettingDefinition* FindSetting(std::string_view key);

// The stored value of a setting, or its default when it is absent, of another type or
// out of range; with a log, such a stored value is reported in one information line.
float ReadSetting(const PlayerPrefs& prefs, const SettingDefinition& setting, Log* log = nullptr);
// Stores `value`, brought into range (a Number onto its range, a Choice onto the nearest choice).
void WriteSetting(PlayerPrefs& prefs, const SettingDefinition& setting, float value);
// The value one step up (+1) or down (−1): a Number by its step within its range, a Choice
// to the next choice, wrapping around.
float SteppedSetting(const SettingDefinition& setting, float value, int direction);
// How the screen shows a value: "1.5", "60", "High", "On".
std::string SettingCaption(const SettingDefinition& setting, float value);

// What a quality preset asks of the engine.
struct QualityPreset {
  float renderScale;
  int lightsPerObject;
  float particleShare;
  bool detailedFog;
};
QualityPreset QualityPresetOf(int level);

// Hands every setting to the engine: the mixer's music and effects volumes, the quality
// level, render scale, lights per object, particles, fog detail and brightness, the
// frame-rate cap and vsync. The look settings and key bindings need nothing: the
// character reads them every frame. `log` reports stored values that read as defaults.
void ApplySettings(World& world, Log* log = nullptr);
// Back to the defaults: every setting and the key bindings are removed from the profile.
void ResetAllSettings(PlayerPrefs& prefs);

}  // namespace nf
