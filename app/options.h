// The command line of `nightfort`: what a run does (window or headless, how many
// frames, where it starts) and where it keeps its files. Parsing is pure, so the
// tests check every refusal; the program prints the message and the usage, exit 2.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "bot/bot_mode.h"
#include "engine/core/status.h"
#include "services/ads/ads_mode.h"
#include "state/display_settings.h"

namespace nf {

struct Options {
  bool help = false;
  bool headless = false;
  std::optional<int> frames;     // stop after this many frames
  std::optional<int> scene;      // start at this build index instead of the splash
  std::optional<int> level;      // the selected mission, 1-based
  uint64_t seed = 0;
  double fixedFrameSeconds = 1.0 / 60.0;  // frame time of headless runs
  std::optional<std::filesystem::path> profile;
  std::optional<std::filesystem::path> config;
  std::optional<std::filesystem::path> logFile;
  bool reportJson = false;
  std::optional<std::filesystem::path> script;  // timed UI actions to play
  std::optional<std::filesystem::path> analytics;
  std::optional<std::filesystem::path> screenshot;  // a PNG of the last frame (window runs)
  AdsMode ads = AdsMode::Fill;  // how the local ad networks behave
  std::optional<BotMode> autoplay;  // the bot plays the missions
  bool quitOnOutcome = false;       // end the run when a mission's cleared or failed panel shows
  std::optional<std::filesystem::path> data;  // the game's data folder, instead of looking for it
  std::optional<DisplayMode> displayMode;     // --fullscreen or --windowed, stored for later runs
  std::optional<WindowSize> windowSize;       // --size WxH: the windowed size, stored for later runs
};

Result<Options> ParseOptions(const std::vector<std::string>& arguments);
std::string UsageText();

}  // namespace nf
