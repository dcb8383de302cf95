#include "app/browser_platform.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <iostream>

#include "app/run_report.h"
#include "engine/core/world.h"

namespace nf {
namespace {

// The run the browser's frame callbacks advance; owned here from RunInBrowser to its end.
struct BrowserRun {
  std::unique_ptr<GameSession> session;
  double lastSeconds = 0;
  // A page asked for a fixed frame time (?fixed-dt=S): every frame lasts that long, so
  // a test's game time does not depend on how fast the browser draws.
  double fixedFrameSeconds = 0;
};

// The page's side of these calls is in web/pre.js.
EM_JS(void, NotifyRunStarted, (), { Module.nightfortRunStarted(); });
EM_JS(void, NotifyRunEnded, (int exitCode), { Module.nightfortRunEnded(exitCode); });
EM_JS(void, StoreProfile, (), { Module.nightfortStoreProfile(); });
EM_JS(double, PageFixedFrameSeconds, (), { return Module.nightfortFixedFrameSeconds || 0; });

double NowSeconds() { return emscripten_get_now() / 1000.0; }

void EndRun(BrowserRun* run) {
  emscripten_cancel_main_loop();
  GameSession& session = *run->session;
  const int exitCode = session.Finish();
  if (session.options().reportJson) std::cout << BuildRunReport(session.world()).dump() << std::endl;
  delete run;
  NotifyRunEnded(exitCode);
}

// One window frame, as the desktop's loop runs it, paced by the browser instead of a sleep.
void BrowserFrame(void* argument) {
  auto* run = static_cast<BrowserRun*>(argument);
  GameSession& session = *run->session;
  if (!session.Running()) return EndRun(run);
  const double now = NowSeconds();
  session.RunWindowFrame(run->fixedFrameSeconds > 0 ? run->fixedFrameSeconds : now - run->lastSeconds);
  run->lastSeconds = now;
  if (!session.Running()) EndRun(run);
}

}  // namespace

void RunInBrowser(std::unique_ptr<GameSession> session) {
  auto* run = new BrowserRun{std::move(session), NowSeconds(), PageFixedFrameSeconds()};
  NotifyRunStarted();
  emscripten_set_main_loop_arg(BrowserFrame, run, 0, false);
}

std::function<void()> ProfileStoredHook() {
  return [] { StoreProfile(); };
}

}  // namespace nf
