#include "app/program.h"

#include <chrono>
#include <iostream>
#include <thread>

#include "app/display_controller.h"
#include "app/run_report.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/window.h"
#include "engine/render/render_system.h"

namespace nf {
namespace {

// The window's events pass the display controller (which takes the fullscreen shortcut
// and follows the stored display settings) on their way to the input system, which
// applies them at the input phase; the cursor follows what the game asked of it. Each
// frame lasts the real time it took.
void RunInWindow(GameSession& session) {
  using Clock = std::chrono::steady_clock;
  World& world = session.world();
  Window& window = *session.window();
  Input& input = session.input();
  std::vector<PlatformEvent> events;
  Clock::time_point last = Clock::now();
  bool vsync = WindowDesc{}.vsync;
  while (session.Running()) {
    events.clear();
    window.PollEvents(events);
    session.display()->Update(events);
    for (PlatformEvent& event : events) input.Queue(std::move(event));
    input.screenSize = Vector2(window.DrawableSize());
    bool locked = input.cursorLockState == CursorLockMode::Locked;
    if (window.CursorLocked() != locked) (void)window.SetCursorLocked(locked);
    if (window.CursorVisible() != input.cursorVisible) window.SetCursorVisible(input.cursorVisible);
    Clock::time_point now = Clock::now();
    session.RunFrame(std::chrono::duration<double>(now - last).count());
    last = now;
    window.Swap();
    const Application& application = world.application();
    if (application.vsync != vsync) {
      vsync = application.vsync;
      if (Status set = window.SetVsync(vsync); !set) world.log().Info(set.message());
    }
    int target = application.frameRateCap >= 0 ? application.frameRateCap : world.time().targetFrameRate;
    if (target > 0) {
      std::this_thread::sleep_until(now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / target)));
    }
  }
}

}  // namespace

int RunProgram(const Options& options) {
  GameSession session(options);
  if (int started = session.Start(); started != kExitOk) return started;

  if (session.window()) {
    RunInWindow(session);
    if (options.screenshot) {
      if (Status shot = session.render().Screenshot(*options.screenshot); !shot) session.world().log().Error(shot.message());
    }
  } else {
    while (session.Running()) session.RunFrame(options.fixedFrameSeconds);
    if (options.screenshot) session.world().log().Info("--screenshot needs a window; a headless run draws nothing");
  }

  const int exitCode = session.Finish();
  if (options.reportJson) std::cout << BuildRunReport(session.world()).dump() << std::endl;
  return exitCode;
}

}  // namespace nf
