// ArmoryFixture: a headless world over the shipped assets holding the real armory scene
// (assets/scenes/armory.json at build index 3) with a temporary profile, the render system
// (whose material cache shares the guns' skin materials) and the audio system, so sounds
// keep time. Tests set the profile, open the armory for a mission and press its buttons.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "armory/garage.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/prefs/player_prefs.h"
#include "tests/support/test_world.h"

namespace nf::testing {

class ArmoryFixture : public ::testing::Test {
 protected:
  static constexpr double kFrameSeconds = 1.0 / 60.0;

  ArmoryFixture();
  ~ArmoryFixture() override;

  // Marks the first-visit diamond as given, so the stored diamonds stay as set.
  void NotFirstVisit() { prefs().SetInt("SetRewardOnce", 1); }
  // Loads the armory for mission `levelNo` and runs its first frame (the opening).
  void Open(int levelNo);
  void Step(int frames = 1);
  void StepSeconds(double seconds);

  World& world() { return *world_; }
  PlayerPrefs& prefs() { return *prefs_; }
  Garage& garage();
  GameObject& Object(std::string_view path);
  // Presses the button of that path as its click would.
  void Click(std::string_view path);
  bool Shows(std::string_view path);
  std::string TextOf(std::string_view path);
  int Cash() { return prefs().GetInt("CurrentCash"); }
  int Diamonds() { return prefs().GetInt("Diamond"); }
  int Spent() { return prefs().GetInt("SpendVirtualCurrency"); }
  bool LogHas(std::string_view text) const;

  static constexpr std::string_view kCanvas = "/ArmoryCanvas";
  static std::string Ui(std::string_view relative) { return std::string(kCanvas) + "/" + std::string(relative); }

  Log log_;
  TempDirectory scratch_;
  std::unique_ptr<World> world_;
  std::unique_ptr<PlayerPrefs> prefs_;
};

}  // namespace nf::testing
