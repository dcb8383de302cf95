/*
 * Looks up a mission's reward, countdown, player health and objective in constants fixed at
 * compile time. FindLevelRow checks the range first, then picks between the per-mission array and
 * the one shared late row. Nothing is allocated or changed, and the objective views point at
 * string literals, so a returned row stays valid for the whole run.
 */
#include "match/level_table.h"

#include <array>

namespace nf {

namespace {

// Rows 1 to 20 each differ; 21 to 30 share one.
constexpr std::array<LevelRow, 20> kRows{{
    {100, 190, 500, "Clear the fort gate and kill the Wolfs with Your Gun."},
    {100, 120, 600, "Follow the path to reach witches nest and kill witches and wolf."},
    {150, 160, 600, "With your better judgment kill the all horrible witches that are hidden in main Library."},
    {150, 180, 650,
     "Terrifying group of witches lays under the fort basement and at main hole follow the map to find them and to "
     "kill them."},
    {150, 190, 600, "Finish the business after following witches path to kill them out of the fort."},
    {150, 180, 650, "Now you are in Jungle of Witches so be careful while hunting."},
    {150, 220, 650, "With your better judgment Survive again from the Wizards attack to finish Mission."},
    {150, 200, 650, "Prove your hunting skills in dark and kill Wizards, Wolfs and Witches."},
    {150, 210, 650, "Prepare to fight back and finish devils from the jungle."},
    {150, 220, 750,
     "The Town is empty with no humans because of witches nest clear the town from witches and finishes the "
     "mission."},
    {1500, 280, 700, ""},
    {1600, 290, 700, ""},
    {1700, 530, 700, ""},
    {1800, 410, 750, ""},
    {1850, 410, 750, ""},
    {2000, 410, 750, ""},
    {2200, 450, 800, ""},
    {2400, 460, 800, ""},
    {2500, 470, 800, ""},
    {2550, 480, 800, ""},
}};

constexpr LevelRow kLateRow{300, 190, 800, ""};

}  // namespace

std::optional<LevelRow> FindLevelRow(int32_t levelNo) {
  // Turning 0 and negative numbers away here also keeps the index below from wrapping round to a
  // huge value.
  if (levelNo < 1 || levelNo > kLevelTableRows) return std::nullopt;
  // Missions count from 1 and the array from 0: mission 20 reads index 19 and pays 2550, mission
  // 21 falls through to the shared row.
  if (levelNo <= static_cast<int32_t>(kRows.size())) return kRows[static_cast<size_t>(levelNo - 1)];
  return kLateRow;
}

}  // namespace nf
