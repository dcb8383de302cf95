// How the game's window shows on a desktop, kept in the stored profile so that a choice
// holds from one run to the next: the display mode (key "DisplayMode": "Windowed" or
// "Fullscreen") and the windowed size (key "WindowSize": "WIDTHxHEIGHT" in screen
// coordinates). The command line (--fullscreen, --windowed, --size), the F11/Alt+Enter
// toggle and a settings screen all write these keys; the window loop follows them.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/status.h"

namespace nf {

class Log;
class PlayerPrefs;

enum class DisplayMode { Windowed, Fullscreen };

struct WindowSize {
  int width = 1280;
  int height = 720;
  bool operator==(const WindowSize&) const = default;
};

inline constexpr int kMinWindowSide = 320;
inline constexpr int kMaxWindowSide = 16384;

struct DisplaySettings {
  DisplayMode mode = DisplayMode::Windowed;
  WindowSize size;  // the window's size when windowed
  bool operator==(const DisplaySettings&) const = default;
};

namespace DisplayKeys {
inline constexpr std::string_view Mode = "DisplayMode";        // string: "Windowed" or "Fullscreen"
inline constexpr std::string_view Size = "WindowSize";          // string: "WIDTHxHEIGHT"
}  // namespace DisplayKeys

// "1280x720": each side an integer from kMinWindowSide to kMaxWindowSide. The errors
// say what was expected ("WIDTHxHEIGHT with ..., got ...") for the caller to prefix.
Result<WindowSize> ParseWindowSize(std::string_view text);
std::string FormatWindowSize(WindowSize size);
Result<DisplayMode> ParseDisplayMode(std::string_view text);
std::string_view DisplayModeName(DisplayMode mode);

// The stored settings; an absent key reads as its default, a stored value that does not
// parse reads as its default with an error line naming the key and the value.
DisplaySettings LoadDisplaySettings(const PlayerPrefs& prefs, Log& log);
void StoreDisplaySettings(PlayerPrefs& prefs, const DisplaySettings& settings);

}  // namespace nf
