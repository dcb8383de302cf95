#include "state/game_constants_local.h"

#include <gtest/gtest.h>

namespace nf {
namespace {

// The session state as a fresh run sees it, field by field in declaration order.
void ExpectInitialValues() {
  EXPECT_EQ(GameConstantsLocal::LevelNo, 3);
  EXPECT_EQ(GameConstantsLocal::enemiesToBeKilled, 0);
  EXPECT_EQ(GameConstantsLocal::enemiesToBeKilledLastPoint, 0);
  EXPECT_EQ(GameConstantsLocal::enemiesKilledCount, 0);
  EXPECT_EQ(GameConstantsLocal::maxLevels, 10);
  EXPECT_FALSE(GameConstantsLocal::ApplyDamage);
  EXPECT_FALSE(GameConstantsLocal::LevelCleared);
  EXPECT_FALSE(GameConstantsLocal::PlayerKilled);
  EXPECT_FALSE(GameConstantsLocal::AllyKilled);
  EXPECT_FALSE(GameConstantsLocal::CivilianReleased);
  EXPECT_FALSE(GameConstantsLocal::CivilianKilled);
  EXPECT_EQ(GameConstantsLocal::SelectedZone, GameConstantsLocal::Zone::Zone1);
}

// CTest runs each test in a process of its own, and the one test that writes the fields
// resets them before it ends, so this sees the fields as a run starts with them.
TEST(GameConstantsLocal, StartsWithTheInitialValuesOfARun) { ExpectInitialValues(); }

TEST(GameConstantsLocal, ZonesAreStoredAsTheirNumbers) {
  static_assert(sizeof(GameConstantsLocal::Zone) == sizeof(int32_t));
  EXPECT_EQ(static_cast<int32_t>(GameConstantsLocal::Zone::Zone1), 0);
  EXPECT_EQ(static_cast<int32_t>(GameConstantsLocal::Zone::Zone2), 1);
}

TEST(GameConstantsLocal, ResetPutsEveryWrittenFieldBack) {
  GameConstantsLocal::LevelNo = 7;
  GameConstantsLocal::enemiesToBeKilled = 12;
  GameConstantsLocal::enemiesToBeKilledLastPoint = 4;
  GameConstantsLocal::enemiesKilledCount = 9;
  GameConstantsLocal::maxLevels = 20;
  GameConstantsLocal::ApplyDamage = true;
  GameConstantsLocal::LevelCleared = true;
  GameConstantsLocal::PlayerKilled = true;
  GameConstantsLocal::AllyKilled = true;
  GameConstantsLocal::CivilianReleased = true;
  GameConstantsLocal::CivilianKilled = true;
  GameConstantsLocal::SelectedZone = GameConstantsLocal::Zone::Zone2;

  GameConstantsLocal::ResetToInitialValues();

  ExpectInitialValues();
}

}  // namespace
}  // namespace nf
