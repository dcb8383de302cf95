// FrontendFixture: a headless run of the whole game (the program's own session, with every
// component type and system) started at a front-end scene of the shipped build list, with
// its profile, analytics and log in a scratch folder. Tests press the scenes' buttons as
// a player would and step frames.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "app/game_session.h"
#include "engine/core/world.h"
#include "engine/prefs/player_prefs.h"
#include "tests/support/test_world.h"

namespace nf::testing {

inline constexpr int kSplashScene = 0;
inline constexpr int kMainMenuScene = 1;
inline constexpr int kLevelSelectionScene = 2;
inline constexpr int kArmoryScene = 3;

class FrontendFixture : public ::testing::Test {
 protected:
  FrontendFixture();
  ~FrontendFixture() override;

  // Starts a run at `scene` (ending the one before, whose profile is committed) and runs
  // its first frame.
  void Open(int scene);
  void Step(int frames = 1);
  void StepSeconds(double seconds);
  // Presses the button at `path` as a script does; fails the test when it cannot.
  void Click(std::string_view path);

  World& world() { return session_->world(); }
  PlayerPrefs& prefs() { return world().prefs(); }
  int activeScene() { return world().activeScene().buildIndex; }
  GameObject& Object(std::string_view path);
  template <class T>
  T& Get(std::string_view path) {
    T* component = Object(path).GetComponent<T>();
    EXPECT_NE(component, nullptr) << path;
    return *component;
  }
  bool Shows(std::string_view path) { return Object(path).activeInHierarchy(); }
  // The run's log so far.
  std::string LogText() const;
  // The analytics events of every run so far, in order.
  std::vector<std::string> AnalyticsEvents();

  TempDirectory scratch;
  std::unique_ptr<GameSession> session_;
};

}  // namespace nf::testing
