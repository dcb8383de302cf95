/*
 * Converts the display mode and window size between profile text and typed values. Loading starts
 * from the defaults and treats the two keys separately, so a bad size does not lose a good mode.
 * Formatting does not check the range, so a size outside it is stored but reads back as the
 * default with an error line.
 */
#include "state/display_settings.h"

#include <charconv>

#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"

namespace nf {
namespace {

bool ParseSide(std::string_view text, int& side) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), side);
  // The whole text must be used up, so "720p" and an empty side fail. A number outside the range
  // has already been written to side by then, so the result counts only on true.
  return error == std::errc() && end == text.data() + text.size() && side >= kMinWindowSide && side <= kMaxWindowSide;
}

}  // namespace

Result<WindowSize> ParseWindowSize(std::string_view text) {
  WindowSize size;
  const size_t cross = text.find('x');
  // Splits at the first lowercase x: "1280x720" gives "1280" and "720", while "1280x720x2" leaves
  // "720x2", which ParseSide rejects.
  if (cross == std::string_view::npos || !ParseSide(text.substr(0, cross), size.width) ||
      !ParseSide(text.substr(cross + 1), size.height)) {
    return Result<WindowSize>::Error("WIDTHxHEIGHT with each side from " + std::to_string(kMinWindowSide) +
                                     " to " + std::to_string(kMaxWindowSide) + ", got \"" + std::string(text) + "\"");
  }
  return size;
}

std::string FormatWindowSize(WindowSize size) {
  return std::to_string(size.width) + "x" + std::to_string(size.height);
}

Result<DisplayMode> ParseDisplayMode(std::string_view text) {
  // Comparing with DisplayModeName keeps reading and writing on one spelling. The match is exact,
  // so "windowed" fails.
  if (text == DisplayModeName(DisplayMode::Windowed)) return DisplayMode::Windowed;
  if (text == DisplayModeName(DisplayMode::Fullscreen)) return DisplayMode::Fullscreen;
  return Result<DisplayMode>::Error("\"Windowed\" or \"Fullscreen\", got \"" + std::string(text) + "\"");
}

std::string_view DisplayModeName(DisplayMode mode) {
  return mode == DisplayMode::Fullscreen ? "Fullscreen" : "Windowed";
}

DisplaySettings LoadDisplaySettings(const PlayerPrefs& prefs, Log& log) {
  DisplaySettings settings;
  if (prefs.HasKey(DisplayKeys::Mode)) {
    Result<DisplayMode> mode = ParseDisplayMode(prefs.GetString(DisplayKeys::Mode));
    if (mode) {
      settings.mode = *mode;
    } else {
      log.Error("profile key \"" + std::string(DisplayKeys::Mode) + "\": expected " + mode.message() + "; using \"" +
                std::string(DisplayModeName(settings.mode)) + "\"");
    }
  }
  if (prefs.HasKey(DisplayKeys::Size)) {
    Result<WindowSize> size = ParseWindowSize(prefs.GetString(DisplayKeys::Size));
    if (size) {
      settings.size = *size;
    } else {
      log.Error("profile key \"" + std::string(DisplayKeys::Size) + "\": expected " + size.message() + "; using " +
                FormatWindowSize(settings.size));
    }
  }
  return settings;
}

void StoreDisplaySettings(PlayerPrefs& prefs, const DisplaySettings& settings) {
  prefs.SetString(DisplayKeys::Mode, DisplayModeName(settings.mode));
  prefs.SetString(DisplayKeys::Size, FormatWindowSize(settings.size));
}

}  // namespace nf
