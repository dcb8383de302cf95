// Quality presets: the levels of drawing cost a player (or the game's own code) can
// choose, lowest first, and what each changes. The render system holds the active
// level; scenes that keep cameras of different cost choose by the level's index.
#pragma once

#include <array>
#include <string_view>

namespace nf {

struct QualityPreset {
  std::string_view name;
  // The share of the window's width and height the cameras draw at; the screen UI
  // always draws at full size.
  float renderScale;
};

inline constexpr std::array<QualityPreset, 3> kQualityPresets{{
    {"Low", 0.5f},
    {"Medium", 0.6f},
    {"High", 1.0f},
}};

// The level a run starts at.
inline constexpr int kDefaultQualityLevel = 1;

}  // namespace nf
