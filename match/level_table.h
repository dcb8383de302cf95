// The mission's level table: per mission its cash reward, countdown, player health and
// objective text. GamePlay applies the row of the selected mission when it sets a level
// up; missions outside the table apply nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace nf {

struct LevelRow {
  int32_t reward = 0;           // cash paid when the mission is cleared
  float countdownSeconds = 0;   // time allowed, seconds, > 0
  float playerHealth = 0;       // written into the player's Health and MaxHealth, > 0
  std::string_view objective;   // shown on the objective panel and in the pause menu; may be empty
};

// Missions 1 … kLevelTableRows have a row.
inline constexpr int32_t kLevelTableRows = 30;

// The row of mission `levelNo`, or none outside 1 … kLevelTableRows.
std::optional<LevelRow> FindLevelRow(int32_t levelNo);

}  // namespace nf
