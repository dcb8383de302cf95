// The options of a headless mission run that the mission benchmarks share: the mission
// scene and level, a fixed frame time of 1/60 s, and the profile, analytics and log in
// `folder`, never the user's, and the source tree's data.
#pragma once

#include <filesystem>

#include "app/options.h"

namespace nf::bench {

inline constexpr int kMissionScene = 4;
inline constexpr double kMissionFrame = 1.0 / 60.0;

inline Options MissionRunOptions(int level, const std::filesystem::path& folder) {
  Options options;
  options.headless = true;
  options.scene = kMissionScene;
  options.level = level;
  options.fixedFrameSeconds = kMissionFrame;
  options.profile = folder / "profile.sqlite3";
  options.analytics = folder / "analytics.jsonl";
  options.logFile = folder / "run.log";
  options.data = std::filesystem::path(NIGHTFORT_ASSET_DIR);
  return options;
}

}  // namespace nf::bench
