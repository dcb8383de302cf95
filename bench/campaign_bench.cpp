// campaign_bench: the two figures of the whole game. First, the headless campaign: the
// autoplay bot plays from the splash through the menu, the level selection, the armory
// and missions 1-10 (with their menus and armory visits) on a fresh profile, in the same
// session the program builds; it prints the wall time, the frames, the missions cleared
// and where the time went by scene. Run it on one core: `taskset -c 3 campaign_bench`.
// Second, with a display (`xvfb-run -a campaign_bench`): the time from the start of the
// session (the window opening, the world, the first scene) to the end of the main menu's
// first frame drawn and presented, best of a few runs. Without a display it says so.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "app/game_session.h"
#include "bench/frame_stats.h"
#include "bot/campaign_bot.h"
#include "engine/core/world.h"
#include "engine/platform/window.h"

namespace {

using namespace nf::bench;

constexpr double kFrame = 1.0 / 60.0;
constexpr int kFrameLimit = 60 * 60 * 60;  // an hour of play, far beyond the campaign
constexpr int kMainMenuScene = 1;
constexpr int kFirstFrameRuns = 5;

nf::Options RunOptions(const std::filesystem::path& folder) {
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  nf::Options options;
  options.headless = true;
  options.data = std::filesystem::path(NIGHTFORT_ASSET_DIR);  // the benchmarks live beside no data
  options.fixedFrameSeconds = kFrame;
  options.profile = folder / "profile.sqlite3";
  options.analytics = folder / "analytics.jsonl";
  options.logFile = folder / "run.log";
  return options;
}

void Campaign(const std::filesystem::path& folder) {
  nf::Options options = RunOptions(folder);
  options.autoplay = nf::BotMode::Fight;
  options.frames = kFrameLimit;
  const Clock::time_point start = Clock::now();
  nf::GameSession session(options);
  if (session.Start() != nf::kExitOk) {
    std::printf("the campaign did not start (see %s)\n", (folder / "run.log").c_str());
    return;
  }
  session.world().log().SetEchoToStderr(false);
  std::map<int, double> sceneMs;
  std::map<int, int> sceneFrames;
  while (session.Running()) {
    const int scene = session.world().activeScene().buildIndex;
    const Clock::time_point before = Clock::now();
    session.RunFrame(kFrame);
    sceneMs[scene] += Milliseconds(Clock::now() - before);
    ++sceneFrames[scene];
  }
  const double wallMs = Milliseconds(Clock::now() - start);
  const nf::CampaignBot* bot = session.world().GetSystem<nf::CampaignBot>();
  std::printf("headless campaign: %.0f ms wall, %d frames (%.1f simulated s), %d missions cleared, %d restarts\n",
              wallMs, session.world().time().frameCount, session.world().time().frameCount * kFrame,
              bot ? bot->missionsCleared() : 0, bot ? bot->restarts() : 0);
  const char* names[] = {"splash", "main menu", "level selection", "armory", "mission"};
  for (const auto& [scene, ms] : sceneMs) {
    std::printf("  %-16s %7.0f ms  %7d frames\n", scene >= 0 && scene < 5 ? names[scene] : "?", ms, sceneFrames[scene]);
  }
  session.Finish();
}

void MainMenuFirstFrame(const std::filesystem::path& folder) {
  if (!std::getenv("DISPLAY")) {
    std::printf("main menu first frame: needs a display (run under xvfb-run)\n");
    return;
  }
  double best = 0;
  for (int run = 0; run < kFirstFrameRuns; ++run) {
    nf::Options options = RunOptions(folder);
    options.headless = false;
    options.scene = kMainMenuScene;
    const Clock::time_point start = Clock::now();
    nf::GameSession session(options);
    if (session.Start() != nf::kExitOk) {
      std::printf("main menu first frame: the run did not start (see %s)\n", (folder / "run.log").c_str());
      return;
    }
    session.world().log().SetEchoToStderr(false);
    const Clock::time_point started = Clock::now();
    session.RunFrame(kFrame);
    session.window()->Swap();
    const double ms = Milliseconds(Clock::now() - start);
    best = run == 0 ? ms : std::min(best, ms);
    std::printf("  run %d: %.1f ms (session start %.1f ms, first frame %.1f ms)\n", run + 1, ms,
                Milliseconds(started - start), Milliseconds(Clock::now() - started));
    session.Finish();
  }
  std::printf("main menu first frame after the session starts: %.1f ms (best of %d)\n", best, kFirstFrameRuns);
}

}  // namespace

int main() {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("nightfort_campaign_bench_" + std::to_string(getpid()));
  Campaign(folder);
  MainMenuFirstFrame(folder);
  std::filesystem::remove_all(folder);
  return 0;
}
