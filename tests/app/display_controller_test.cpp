// The display controller on a real window (xvfb-run in ./test): the shortcut flips the
// stored mode and the window, a dragged window's size is stored, and keys written by
// someone else (a settings screen) are applied on the next frame; a bad stored value
// is reported once, not every frame.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "app/display_controller.h"
#include "engine/core/log.h"
#include "engine/platform/window.h"
#include "engine/prefs/player_prefs.h"
#include "tests/support/display_lock.h"
#include "tests/support/test_world.h"

namespace nf {
namespace {

class Display : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
      GTEST_SKIP() << "no display (run under xvfb-run)";
    }
    log.SetEchoToStderr(false);
    log.StartCapture();
    Result<std::unique_ptr<PlayerPrefs>> opened = PlayerPrefs::Open(scratch.path() / "profile.sqlite3", log);
    ASSERT_TRUE(opened) << opened.message();
    prefs = std::move(*opened);
    window = SharedWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->SetFullscreen(false));
    window->SetSize({640, 480});
    Frame();
    StoreDisplaySettings(*prefs, {DisplayMode::Windowed, {640, 480}});
    controller = std::make_unique<DisplayController>(*window, *prefs, log,
                                                     DisplaySettings{DisplayMode::Windowed, {640, 480}});
  }
  // Made once and never closed: unloading the GL driver at exit would make its own
  // start-up allocations look leaked to the leak checker of sanitizer builds.
  static Window* SharedWindow() {
    static Window* shared = [] {
      WindowDesc desc;
      desc.width = 640;
      desc.height = 480;
      desc.vsync = false;
      Result<std::unique_ptr<Window>> created = Window::Create(desc);
      return created ? created->release() : nullptr;
    }();
    return shared;
  }
  // One frame: the given events, then what the window reported, through the controller.
  std::vector<PlatformEvent> Frame(std::vector<PlatformEvent> events = {}) {
    if (controller) controller->Update(events);
    for (int i = 0; i < 10; ++i) {
      SDL_Delay(10);
      std::vector<PlatformEvent> reported;
      window->PollEvents(reported);
      if (controller) controller->Update(reported);
    }
    return events;
  }
  static PlatformEvent Key(const char* name) {
    PlatformEvent event;
    event.type = PlatformEventType::KeyDown;
    event.key = name;
    return event;
  }
  testing::DisplayLock displayLock;  // the window's size and mode are this test's alone
  testing::TempDirectory scratch;
  Log log;
  std::unique_ptr<PlayerPrefs> prefs;
  Window* window = nullptr;
  std::unique_ptr<DisplayController> controller;
};

TEST_F(Display, F11FlipsTheStoredModeAndTheWindowAndIsTakenFromTheEvents) {
  std::vector<PlatformEvent> passed = Frame({Key("F11"), Key("W")});
  ASSERT_EQ(passed.size(), 1u);
  EXPECT_EQ(passed[0].key, "W") << "other keys reach the game";
  EXPECT_TRUE(window->Fullscreen());
  EXPECT_EQ(prefs->GetString(DisplayKeys::Mode), "Fullscreen");
  EXPECT_EQ(prefs->GetString(DisplayKeys::Size), "640x480") << "the fullscreen size is not a choice";

  Frame({Key("F11")});
  EXPECT_FALSE(window->Fullscreen());
  EXPECT_EQ(prefs->GetString(DisplayKeys::Mode), "Windowed");
  EXPECT_EQ(window->Size(), glm::ivec2(640, 480));
}

TEST_F(Display, AWindowResizedByTheUserKeepsItsSize) {
  PlatformEvent resized;
  resized.type = PlatformEventType::Resized;
  resized.width = 1000;
  resized.height = 700;
  Frame({resized});
  EXPECT_EQ(prefs->GetString(DisplayKeys::Size), "1000x700");
  resized.width = 100;  // smaller than any stored size may be
  Frame({resized});
  EXPECT_EQ(prefs->GetString(DisplayKeys::Size), "320x700");
}

TEST_F(Display, KeysWrittenElsewhereAreAppliedOnTheNextFrame) {
  prefs->SetString(DisplayKeys::Size, "800x600");
  Frame();
  EXPECT_EQ(window->Size(), glm::ivec2(800, 600));
  EXPECT_EQ(window->DrawableSize(), glm::ivec2(800, 600)) << "the renderer and the UI follow the drawable size";

  prefs->SetString(DisplayKeys::Mode, "Fullscreen");
  Frame();
  EXPECT_TRUE(window->Fullscreen());
  prefs->SetString(DisplayKeys::Mode, "Windowed");
  Frame();
  EXPECT_FALSE(window->Fullscreen());
  EXPECT_EQ(window->Size(), glm::ivec2(800, 600));
}

TEST_F(Display, ABadStoredValueIsReportedOnceAndChangesNothing) {
  prefs->SetString(DisplayKeys::Mode, "Sideways");
  Frame();
  Frame();
  int reports = 0;
  for (const LogLine& line : log.Captured()) reports += line.text.find("\"DisplayMode\"") != std::string::npos;
  EXPECT_EQ(reports, 1);
  EXPECT_FALSE(window->Fullscreen());
}

}  // namespace
}  // namespace nf
