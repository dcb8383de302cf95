// mission_bench: missions 1–10 played headless from start to outcome by the autoplay
// bot, with a fixed frame time of 1/60 s, in the same session the program builds.
// Prints per mission the load (session start, scene and level set-up, first frame), the
// outcome, the simulated and the wall time with their ratio, and the frame cost; then
// the heaviest mission. Each mission starts from a fresh profile in a temporary folder.
// The last line, "figures: …", holds the figures ./bench reads: the lowest ratio of
// simulated to wall time over the missions, and the heaviest mission's frame mean, p99
// and slowest frame after the load, in microseconds.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/game_session.h"
#include "bench/frame_stats.h"
#include "bench/mission_run_options.h"
#include "engine/core/world.h"
#include "match/game_play.h"
#include "match/mission_outcome.h"

namespace {

using namespace nf::bench;

constexpr int kMissions = 10;
constexpr double kFrame = kMissionFrame;
constexpr int kFrameLimit = 60 * 60 * 10;  // ten simulated minutes, beyond every countdown

struct MissionFigures {
  int mission = 0;
  std::string outcome;
  int frames = 0;
  double loadMs = 0;
  double wallMs = 0;
  double meanFrameUs = 0;
  double p99FrameUs = 0;
  double maxFrameUs = 0;  // the slowest frame after the one that loads the mission
};

MissionFigures PlayMission(int mission, const std::filesystem::path& scratch) {
  std::filesystem::remove_all(scratch);
  std::filesystem::create_directories(scratch);
  nf::Options options = MissionRunOptions(mission, scratch);
  options.autoplay = nf::BotMode::Fight;
  options.quitOnOutcome = true;
  options.frames = kFrameLimit;

  MissionFigures figures;
  figures.mission = mission;
  nf::GameSession session(options);
  const Clock::time_point loadStart = Clock::now();
  if (session.Start() != nf::kExitOk) {
    figures.outcome = "did not start (see " + (scratch / "run.log").string() + ")";
    return figures;
  }
  session.world().log().SetEchoToStderr(false);
  session.RunFrame(kFrame);
  figures.loadMs = Milliseconds(Clock::now() - loadStart);

  std::vector<double> frameUs;
  frameUs.reserve(kFrameLimit);
  const Clock::time_point playStart = Clock::now();
  while (session.Running()) {
    const Clock::time_point before = Clock::now();
    session.RunFrame(kFrame);
    frameUs.push_back(Milliseconds(Clock::now() - before) * 1000.0);
  }
  figures.wallMs = Milliseconds(Clock::now() - playStart) + figures.loadMs;
  figures.frames = static_cast<int>(frameUs.size()) + 1;
  const nf::GamePlay* game = session.world().FindObjectOfType<nf::GamePlay>();
  figures.outcome = game ? std::string(nf::MissionOutcomeName(nf::OutcomeOf(*game))) : "not in the mission";
  if (!frameUs.empty()) {
    figures.meanFrameUs = Mean(frameUs);
    figures.p99FrameUs = Percentile(frameUs, 0.99);
    figures.maxFrameUs = *std::max_element(frameUs.begin(), frameUs.end());
  }
  (void)session.Finish();
  return figures;
}

}  // namespace

int main() {
  const std::filesystem::path scratch =
      std::filesystem::temp_directory_path() / ("nightfort-mission-bench-" + std::to_string(getpid()));
  // sim/real counts the whole mission, its load included; "play" leaves the load out.
  std::printf("mission  outcome   frames  simulated s  load ms  wall ms  sim/real  play  frame mean us  frame p99 us  frame max us\n");
  std::vector<MissionFigures> all;
  for (int mission = 1; mission <= kMissions; ++mission) {
    MissionFigures f = PlayMission(mission, scratch);
    const double simulated = f.frames * kFrame;
    const double playMs = f.wallMs - f.loadMs;
    std::printf("%7d  %-8s  %6d  %11.1f  %7.1f  %7.1f  %8.0f  %4.0f  %13.1f  %12.1f  %12.1f\n", f.mission, f.outcome.c_str(),
                f.frames, simulated, f.loadMs, f.wallMs, f.wallMs > 0 ? simulated * 1000.0 / f.wallMs : 0.0,
                playMs > 0 ? simulated * 1000.0 / playMs : 0.0, f.meanFrameUs, f.p99FrameUs, f.maxFrameUs);
    all.push_back(f);
  }
  std::filesystem::remove_all(scratch);
  const auto heaviest = std::max_element(all.begin(), all.end(), [](const MissionFigures& a, const MissionFigures& b) {
    return a.meanFrameUs < b.meanFrameUs;
  });
  std::printf("heaviest: mission %d, %.1f us a frame on average, %.1f us at the 99th percentile, %.1f us at most\n",
              heaviest->mission, heaviest->meanFrameUs, heaviest->p99FrameUs, heaviest->maxFrameUs);
  double lowestRatio = 0;
  int lowestMission = 0;
  for (const MissionFigures& f : all) {
    const double ratio = f.wallMs > 0 ? f.frames * kFrame * 1000.0 / f.wallMs : 0.0;
    if (lowestMission == 0 || ratio < lowestRatio) {
      lowestRatio = ratio;
      lowestMission = f.mission;
    }
  }
  std::printf("figures: lowest_ratio=%.1f lowest_mission=%d heaviest_mission=%d heaviest_mean_us=%.1f "
              "heaviest_p99_us=%.1f heaviest_max_us=%.1f\n",
              lowestRatio, lowestMission, heaviest->mission, heaviest->meanFrameUs, heaviest->p99FrameUs,
              heaviest->maxFrameUs);
  return 0;
}
