// armory_bench: the armory scene headless, in the same session the program builds. Prints
// the time to open the armory as a player does, from the level selection (the load asked
// for, the catalogue, the scene, the opening and its first frame), on a first visit (which
// stores the first-visit keys in one durable commit) and a later one; the time of a cold
// start on the armory (the session and the run's services first) beside a cold start on
// the level selection; best and median of several fresh sessions; and the cost of
// an armory frame (the bars gliding, the turntable turning, the counters), mean and 99th
// percentile over ten seconds of frames. Goals: open under 60 ms, a frame under 0.2 ms, on
// one core of a release build (taskset -c N).
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/game_session.h"
#include "armory/garage.h"
#include "bench/frame_stats.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"

namespace {

using namespace nf::bench;

constexpr int kLevelSelectionScene = 2;
constexpr int kArmoryScene = 3;
constexpr int kMission = 7;           // recommends the rifle with upgrades: every panel and bar at work
constexpr double kFrame = 1.0 / 60.0;
constexpr int kOpenings = 7;
constexpr int kMeasuredFrames = 600;  // ten seconds
constexpr int kWarmupFrames = 60;     // the bars settle, caches warm

nf::Options ArmoryRunOptions(const std::filesystem::path& folder) {
  nf::Options options;
  options.headless = true;
  options.scene = kArmoryScene;
  options.level = kMission;
  options.fixedFrameSeconds = kFrame;
  options.profile = folder / "profile.sqlite3";
  options.analytics = folder / "analytics.jsonl";
  options.logFile = folder / "run.log";
  options.data = std::filesystem::path(NIGHTFORT_ASSET_DIR);  // the benchmarks live beside no data
  return options;
}

// The time from asking for the armory to the end of its first frame.
double OpenArmory(nf::GameSession& session) {
  const Clock::time_point start = Clock::now();
  session.world().sceneManager().LoadScene(kArmoryScene);
  session.RunFrame(kFrame);
  return Milliseconds(Clock::now() - start);
}

// A session that starts on the armory with a fresh profile, to the end of its first frame.
double ColdStart(const std::filesystem::path& folder) {
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  nf::GameSession session(ArmoryRunOptions(folder));
  const Clock::time_point start = Clock::now();
  if (session.Start() != nf::kExitOk) return -1;
  session.world().log().SetEchoToStderr(false);
  session.RunFrame(kFrame);
  return Milliseconds(Clock::now() - start);
}

}  // namespace

int main() {
  const std::filesystem::path scratch =
      std::filesystem::temp_directory_path() / ("nightfort-armory-bench-" + std::to_string(getpid()));
  std::vector<double> firstVisitMs;
  std::vector<double> openMs;
  std::vector<double> coldMs;
  std::vector<double> baselineMs;
  std::vector<double> frameUs;
  for (int run = 0; run < kOpenings; ++run) {
    std::filesystem::remove_all(scratch);
    std::filesystem::create_directories(scratch);
    coldMs.push_back(ColdStart(scratch / "cold"));
    // As played: the level selection runs, then the armory is loaded — on a fresh profile
    // first (the first visit stores its diamond and the free gun, one durable commit),
    // then again (a later visit, which stores nothing).
    nf::Options fromSelection = ArmoryRunOptions(scratch);
    fromSelection.scene = kLevelSelectionScene;
    nf::GameSession session(fromSelection);
    const Clock::time_point baselineStart = Clock::now();
    if (session.Start() != nf::kExitOk) return 1;
    session.world().log().SetEchoToStderr(false);
    session.RunFrame(kFrame);
    baselineMs.push_back(Milliseconds(Clock::now() - baselineStart));
    firstVisitMs.push_back(OpenArmory(session));
    session.world().sceneManager().LoadScene(kLevelSelectionScene);
    session.RunFrame(kFrame);
    openMs.push_back(OpenArmory(session));
    if (!session.world().FindObjectOfType<nf::Garage>()) {
      std::printf("the armory did not open (see %s)\n", (scratch / "run.log").string().c_str());
      return 1;
    }
    if (run + 1 < kOpenings) continue;
    for (int i = 0; i < kWarmupFrames; ++i) session.RunFrame(kFrame);
    for (int i = 0; i < kMeasuredFrames; ++i) {
      const Clock::time_point frameStart = Clock::now();
      session.RunFrame(kFrame);
      frameUs.push_back(Milliseconds(Clock::now() - frameStart) * 1000.0);
    }
  }
  std::filesystem::remove_all(scratch);
  std::printf("armory open to first frame from the level selection (goal < 60 ms):\n");
  std::printf("  first visit, fresh profile: best %.1f ms, median %.1f ms\n", Percentile(firstVisitMs, 0.0),
              Percentile(firstVisitMs, 0.5));
  std::printf("  later visit:                best %.1f ms, median %.1f ms\n", Percentile(openMs, 0.0),
              Percentile(openMs, 0.5));
  std::printf("cold start on the armory, fresh profile: best %.1f ms, median %.1f ms\n", Percentile(coldMs, 0.0),
              Percentile(coldMs, 0.5));
  std::printf("  (a cold start on the level selection: best %.1f ms, median %.1f ms)\n",
              Percentile(baselineMs, 0.0), Percentile(baselineMs, 0.5));
  std::printf("(%d sessions each)\n", kOpenings);
  std::printf("armory frame, headless: mean %.3f ms, p99 %.3f ms (%d frames; goal < 0.2 ms)\n", Mean(frameUs) / 1000.0,
              Percentile(frameUs, 0.99) / 1000.0, kMeasuredFrames);
  return 0;
}
