/*
 * Holds the mission texts in a compile-time table and hands them out by mission number. The table
 * never changes and the lookup keeps no state, so calls may come in any order. The level selection
 * asks for the selected mission's text each time it writes its label; when it gets none, it keeps
 * the text it had and still shows the new number. The header's count fixes the array's size: a
 * surplus text fails to compile, while a missing one leaves an empty last entry.
 */
#include "frontend/mission_statements.h"

#include <array>

namespace nf {

namespace {

// Entry i is the statement of mission i + 1. Missions 48 and 49 repeat 32 and 33.
constexpr std::array<std::string_view, kMissionStatementCount> kStatements = {
    "Start Mission and kill the enemies.",
    "Move next Clear Hurdles and Kill all enemies.",
    "Protect your squad with sniper rifle.",
    "Destroy enemies Positions and kil all enemies.",
    "Save Civilians from enemies and Destroy jail.",
    "Clear Bank Streets From Enemies With in Limited Time.",
    "Use Sniper rifle to Protect your squad from incomming Enemies.",
    "Be careful from enemies powerful weapons just save your health to clear mission.",
    "Target enemies weakpositions to defeat enemies with in time.",
    "Free Civilians From enemies jail also kill enemies guards.",
    "Kill the enemies with sniper rifle with accuracy from top position.",
    "Eliminate All the Targets to clear Street with your upgraded gun.",
    "Shoot The Enemies With Your Gun To Win.",
    "Take Your Position with sniper rifle to Protect Squad.",
    "Find an Exit Point To reach Final Position And Kill Enemies.",
    "Defeat the enemies and make your way from the enemies hurdles.",
    "Its Time To Show Accuracy with Your Sniper Gun From Top Position.",
    "Cover Your Position And Save Civilians From Enemies to Complete the Mission.",
    "Its Time To Show Strategies to save City from enemies Attack so Kill All Enemies.",
    "Its time to destroy enemies final positions before to enter into bank.",
    "Enemies has occupied the bank area defeat all enemies and do not hurt any civilian.",
    "Go through with sniper gun cover the soldier and defeat enemies within time.",
    "Destroy enemies positions with recommended gun and protect your team.",
    "Defeat the enemies in parking area and cover all shooters with recommended gun.",
    "Destroy enemies powerful platform and complete the mission in limited shots.",
    "Defeat the enemies without being detected in parking area with your complete health.",
    "Cover the bank stairs and shoot enemies weak points.",
    "Clear the bank main hall without hurting any civilian.",
    "Chase the remaining enemies with your upgraded gun.",
    "Clear the bank backyard and destroy all enemies positions to complete the missions.",
    "Enemies has deployed soldiers in to jungle area clear the area with in limited time.",
    "Target the enemy forces with modern gun to complete the mission.",
    "Cover commando with sniper rifle defeat all enemies get best shot kills.",
    "Target all the dangerous enemies and achieve best accuracy.",
    "Destroy the enemies positions with in limited time.",
    "Complete the mission to achieve maximum accuracy without major injuries.",
    "Dont think too much kill as much as you can with sniper rifle.",
    "Attack enemies from safe distance to achieve maximum results.",
    "Target the enemies weak points and kill with more accuracy.",
    "Take the control of the area and destroy enemies positions.",
    "To complete the mission cover your soldier with sniper rifle.",
    "Upgrade your defence system after killing number of enemies.",
    "Use less shots and get more targets with in time.",
    "Free the occupied main area after killing front line enemies.",
    "Defeat the enemies with your upgraded sniper rifle.",
    "Be careful the enemies have powerful weapons.",
    "Defeat the enemies and destroy their safe positions.",
    "Target the enemy forces with modern gun to complete the mission.",
    "Cover commando with sniper rifle defeat all enemies get best shot kills.",
    "Shoot the main target to complete the mission with upgraded gun.",
};

}  // namespace

// The result is a view of a string literal, which lives for the whole run, so a caller may hold it
// without a copy. Missions 32 and 48 give equal texts, so a text does not identify its mission.
std::optional<std::string_view> MissionStatementFor(int32_t levelNo) {
  // The range is tested before the subtraction below: std::array's operator[] need not check its
  // index, and mission 0 would become -1, a huge number as a size_t. SelectLevel passes on
  // whatever number a button sends, so the test matters. 0 and 51 give none; 1 and 50 are the ends
  // that pass.
  if (levelNo < 1 || levelNo > kMissionStatementCount) return std::nullopt;
  // Missions count from 1 and the array from 0: mission 1 reads entry 0, mission 50 reads entry
  // 49.
  return kStatements[static_cast<size_t>(levelNo - 1)];
}

}  // namespace nf
