// MissionFixture: a headless world holding the small mission scene of fixtures/ — a
// player, one enemy outside the holders, two real levels (two wolves, one witch) and
// empty placeholders up to mission 30, the HUD and every panel GamePlay names — with a
// temporary profile and the audio system, so sounds keep time.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string_view>

#include "engine/core/world.h"
#include "engine/prefs/player_prefs.h"
#include "match/game_play.h"
#include "tests/support/test_world.h"

namespace nf::testing {

class MissionFixture : public ::testing::Test {
 protected:
  MissionFixture();
  ~MissionFixture() override;

  // Loads the mission scene for mission `levelNo` and runs its first frame (the start step).
  void Open(int levelNo);
  // OK on the objective, then the skip button: the player has the controls.
  void StartPlaying();

  World& world() { return test.world(); }
  PlayerPrefs& prefs() { return *prefs_; }
  GamePlay& game();
  GameObject& Object(std::string_view path);
  template <class T>
  T& Get(std::string_view path) {
    T* component = Object(path).GetComponent<T>();
    EXPECT_NE(component, nullptr) << path;
    return *component;
  }

  TestWorld test;
  std::unique_ptr<PlayerPrefs> prefs_;
  int missionBuildIndex = -1;  // the build index Open loads the scene under
};

}  // namespace nf::testing
