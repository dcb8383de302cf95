// The game's four analytics events, bare names: the main menu and the armory when entered, a
// mission when it starts and when it is cleared. The main menu, the armory and the mission
// controller call these (the mission with GameConstantsLocal::LevelNo).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace nf {

class World;

inline constexpr std::string_view kMainMenuSceneEvent = "Current_Scene_MainMenu";
inline constexpr std::string_view kGunSelectionSceneEvent = "Current_Scene_GunSelection";

// "Start_Level_" + the mission number in decimal, e.g. "Start_Level_7".
std::string StartLevelEventName(int32_t levelNo);
// "Level_" + the mission number in decimal + "_Complete", e.g. "Level_7_Complete".
std::string LevelCompleteEventName(int32_t levelNo);

// Logs through the world's AnalyticsSink; with none installed the event goes nowhere.
void LogAnalyticsEvent(const World& world, std::string_view name);

}  // namespace nf
