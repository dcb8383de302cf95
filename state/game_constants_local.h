// The session state: plain fields that the scenes of one run hand to one another (the
// selected mission, the mission's kill counter and outcome flags). It lives in memory from
// first use until the app ends, survives every scene load and is never stored.
#pragma once

#include <cstdint>

namespace nf {

// Static fields only; no instance carries state. The fields are read and written directly,
// on the main thread, by the level selection, the armory, the mission and the damage rules.
struct GameConstantsLocal {
  // A mission zone, stored as int32; the game only ever has Zone1 selected.
  enum class Zone : int32_t { Zone1 = 0, Zone2 = 1 };

  GameConstantsLocal() = delete;

  // Selected mission number, 1-based, 1…maxLevels; indexes the level table.
  inline static int32_t LevelNo = 3;
  // Kills the current mission requires: enemies present at mission start, ≥ 0.
  inline static int32_t enemiesToBeKilled = 0;
  // Reset at mission start; nothing reads it.
  inline static int32_t enemiesToBeKilledLastPoint = 0;
  // Kills in the current mission, ≥ 0; + 1 per enemy that dies.
  inline static int32_t enemiesKilledCount = 0;
  // Number of missions the level selection offers; never changed.
  inline static int32_t maxLevels = 10;
  // Set at mission start; nothing reads it.
  inline static bool ApplyDamage = false;
  // Reset at mission start; nothing reads it.
  inline static bool LevelCleared = false;
  // The player has died in the current mission.
  inline static bool PlayerKilled = false;
  // Reset at mission start; nothing reads it.
  inline static bool AllyKilled = false;
  // Reset at mission start; nothing reads it.
  inline static bool CivilianReleased = false;
  // Reset at mission start; nothing reads it.
  inline static bool CivilianKilled = false;
  // Keeps its initial value; nothing writes it.
  inline static Zone SelectedZone = Zone::Zone1;

  // Puts every field back to its initial value, so tests start each case from a fresh run.
  // The game never calls it: the initial values apply once per run, at first use.
  static void ResetToInitialValues();
};

}  // namespace nf
