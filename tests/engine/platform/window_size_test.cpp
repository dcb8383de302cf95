// The window's size and fullscreen switches on a real display (xvfb-run in ./test):
// a size is taken as asked, a size larger than the display shrinks to fit it, and
// fullscreen covers the display and gives the windowed size back when it ends.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <functional>
#include <vector>

#include "engine/platform/window.h"
#include "tests/support/display_lock.h"

namespace nf {
namespace {

// Lets the display server answer the last request: the window's events are polled until
// `answered` has held for five polls in a row, for at most five seconds (a loaded
// machine's X server can take a while). One poll is not enough: the server's answer to
// an earlier request can still arrive after the new size showed, and put the old one back
// until the last answer comes.
void SettleUntil(Window& window, const std::function<bool()>& answered) {
  constexpr int kSteadyPolls = 5;
  std::vector<PlatformEvent> events;
  int steady = 0;
  for (int waitedMs = 0; waitedMs < 5000 && steady < kSteadyPolls; waitedMs += 10) {
    window.PollEvents(events);
    steady = answered() ? steady + 1 : 0;
    SDL_Delay(10);
  }
}

class WindowSize : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
      GTEST_SKIP() << "no display (run under xvfb-run)";
    }
    WindowDesc desc;
    desc.width = 640;
    desc.height = 480;
    desc.vsync = false;
    Result<std::unique_ptr<Window>> created = Window::Create(desc);
    ASSERT_TRUE(created) << created.message();
    window = std::move(*created);
  }
  void SettleAt(glm::ivec2 size) {
    SettleUntil(*window, [&] { return window->Size() == size; });
  }
  testing::DisplayLock displayLock;  // first made, last gone: held while the window exists
  std::unique_ptr<Window> window;
};

TEST_F(WindowSize, TakesTheSizeAskedAndShrinksOneLargerThanTheDisplay) {
  EXPECT_EQ(window->Size(), glm::ivec2(640, 480));
  window->SetSize({800, 600});
  SettleAt({800, 600});
  EXPECT_EQ(window->Size(), glm::ivec2(800, 600));
  EXPECT_EQ(window->DrawableSize(), glm::ivec2(800, 600));

  const glm::ivec2 display = window->UsableDisplaySize();
  ASSERT_GT(display.x, 0);
  window->SetSize(display * 4);
  SettleUntil(*window, [&] { return window->Size() != glm::ivec2(800, 600); });
  EXPECT_LE(window->Size().x, display.x);
  EXPECT_LE(window->Size().y, display.y);
  EXPECT_TRUE(window->Size().x == display.x || window->Size().y == display.y) << "the largest that fits";
}

TEST_F(WindowSize, FullscreenCoversTheDisplayAndLeavingItRestoresTheWindow) {
  SDL_Rect bounds;
  ASSERT_EQ(SDL_GetDisplayBounds(0, &bounds), 0);
  ASSERT_TRUE(window->SetFullscreen(true));
  SettleAt({bounds.w, bounds.h});
  EXPECT_TRUE(window->Fullscreen());
  EXPECT_EQ(window->Size(), glm::ivec2(bounds.w, bounds.h));

  ASSERT_TRUE(window->SetFullscreen(false));
  SettleAt({640, 480});
  EXPECT_FALSE(window->Fullscreen());
  EXPECT_EQ(window->Size(), glm::ivec2(640, 480));
}

TEST(WindowOpenedFullscreen, LeavesFullscreenAtTheSizeItWasAskedFor) {
  if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
    GTEST_SKIP() << "no display (run under xvfb-run)";
  }
  testing::DisplayLock displayLock;
  WindowDesc desc;
  desc.width = 800;
  desc.height = 500;
  desc.fullscreen = true;
  desc.vsync = false;
  Result<std::unique_ptr<Window>> window = Window::Create(desc);
  ASSERT_TRUE(window) << window.message();
  EXPECT_TRUE((*window)->Fullscreen());
  ASSERT_TRUE((*window)->SetFullscreen(false));
  SettleUntil(**window, [&] { return (*window)->Size() == glm::ivec2(800, 500); });
  EXPECT_FALSE((*window)->Fullscreen());
  EXPECT_EQ((*window)->Size(), glm::ivec2(800, 500));
}

}  // namespace
}  // namespace nf
