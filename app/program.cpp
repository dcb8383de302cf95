/*
 * Turns one set of options into a finished run and an exit code. A balance request is served first
 * and returns without building a session. Otherwise the session is started and its frames are
 * driven by the browser, a paced window loop or a plain headless loop. Finish comes after the last
 * frame and the optional screenshot and supplies the exit code; the JSON report is read from the
 * world after that.
 */
#include "app/program.h"

#include <chrono>
#include <iostream>
#include <thread>

#include "app/asset_location.h"
#include "app/balance_report.h"
#include "app/browser_platform.h"
#include "app/run_report.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"

namespace nf {
namespace {

// The window's frames (GameSession::RunWindowFrame), each lasting the real time it took,
// paced to the game's target frame rate.
void RunInWindow(GameSession& session) {
  using Clock = std::chrono::steady_clock;
  Clock::time_point last = Clock::now();
  while (session.Running()) {
    Clock::time_point now = Clock::now();
    session.RunWindowFrame(std::chrono::duration<double>(now - last).count());
    // The next frame is measured from this frame's start, so its delta covers both the work and
    // the sleep below.
    last = now;
    if (const int target = session.PacedFrameRate(); target > 0) {
      // The deadline counts from the frame's start: at a target of 50, a frame that worked for 12
      // ms sleeps about 8 ms, and one that took over 20 ms does not wait.
      std::this_thread::sleep_until(now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / target)));
    }
  }
}

}  // namespace

int RunProgram(const Options& options) {
  if (options.balance) {
    if (Status written = RunBalanceReport(ExecutablePath(), *options.balance, options.data); !written) {
      std::cerr << "nightfort: " << written.message() << "\n";
      return kExitBadData;
    }
    std::cout << "wrote " << (*options.balance / "balance.csv").string() << " and "
              << (*options.balance / "balance.png").string() << std::endl;
    return kExitOk;
  }
  auto owned = std::make_unique<GameSession>(options);
  GameSession& session = *owned;
  if (int started = session.Start(); started != kExitOk) return started;

#ifdef __EMSCRIPTEN__
  // The browser calls the frames; main returns and the page lives on.
  if (session.window()) {
    // Ownership moves out here, so `session` must not be touched afterwards, and this path returns
    // without reaching Finish or the report.
    RunInBrowser(std::move(owned));
    return kExitOk;
  }
#endif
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
