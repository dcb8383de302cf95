// soak: plays every mission with the bot over many seeds, then reloads the mission scene
// many times in one session, and checks that nothing wears: no crash, no error line, and
// memory that stays flat across the reloads (the mean resident size of the last ten
// reloads within 2 MiB of the first ten). Prints a line per seed, the memory after every
// reload, and the figures.
//
//   soak [--seeds N] [--reloads N]        (defaults: 20 seeds, 50 reloads)
//
// Exit 0 when every check passed, 1 otherwise.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <string>
#include <vector>

#include "app/game_session.h"
#include "app/options.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "match/game_play.h"
#include "match/mission_outcome.h"
#include "state/game_constants_local.h"

namespace {

namespace fs = std::filesystem;

constexpr int kMissions = 10;
constexpr int kMissionScene = 4;
constexpr double kFrame = 1.0 / 60.0;
constexpr int kFrameLimit = 60 * 60 * 10;  // ten simulated minutes, beyond every countdown
constexpr int kMemoryWindow = 10;           // reloads compared at each end
constexpr double kFlatMiB = 2.0;            // how far the two ends may differ

// The resident set of this process, in MiB.
double ResidentMiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

nf::Options SessionOptions(std::uint64_t seed, int mission, const fs::path& folder) {
  nf::Options options;
  options.headless = true;
  options.scene = kMissionScene;
  options.level = mission;
  options.seed = seed;
  options.fixedFrameSeconds = kFrame;
  options.profile = folder / "profile.sqlite3";
  options.analytics = folder / "analytics.jsonl";
  options.autoplay = nf::BotMode::Fight;
  options.data = fs::path(NIGHTFORT_ASSET_DIR);  // the source tree's data, wherever the build is
  return options;
}

// Error lines the session logged since the last call; each is printed and counted.
int TakeErrors(nf::World& world, const std::string& where) {
  int errors = 0;
  for (const nf::LogLine& line : world.log().Captured()) {
    if (line.level != nf::LogLevel::Error) continue;
    std::printf("  %s: unexpected error line: %s\n", where.c_str(), line.text.c_str());
    ++errors;
  }
  world.log().ClearCaptured();
  return errors;
}

// Runs frames until the mission shows its outcome; "running" when the frame limit came first.
std::string PlayToOutcome(nf::GameSession& session) {
  for (int frame = 0; frame < kFrameLimit && session.Running(); ++frame) {
    session.RunFrame(kFrame);
    const nf::GamePlay* game = session.world().FindObjectOfType<nf::GamePlay>();
    if (game && nf::OutcomeOf(*game) != nf::MissionOutcome::Running) {
      return std::string(nf::MissionOutcomeName(nf::OutcomeOf(*game)));
    }
  }
  return "running";
}

struct Counts {
  int errors = 0;
  int failures = 0;  // sessions that did not start or missions without an outcome
};

// Every mission once with `seed`, each in a fresh session on a fresh profile.
void PlaySeed(std::uint64_t seed, const fs::path& folder, Counts& counts) {
  std::string outcomes;
  for (int mission = 1; mission <= kMissions; ++mission) {
    fs::remove_all(folder);
    fs::create_directories(folder);
    nf::GameSession session(SessionOptions(seed, mission, folder));
    if (session.Start() != nf::kExitOk) {
      std::printf("  seed %llu mission %d did not start\n", static_cast<unsigned long long>(seed), mission);
      ++counts.failures;
      continue;
    }
    session.world().log().SetEchoToStderr(false);
    session.world().log().StartCapture();
    const std::string outcome = PlayToOutcome(session);
    if (outcome == "running") ++counts.failures;
    outcomes.append(" ").append(std::to_string(mission)).append(":").append(outcome);
    std::string where = "seed ";
    where.append(std::to_string(seed)).append(" mission ").append(std::to_string(mission));
    counts.errors += TakeErrors(session.world(), where);
    (void)session.Finish();
  }
  std::printf("seed %2llu%s\n", static_cast<unsigned long long>(seed), outcomes.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  int seeds = 20;
  int reloads = 50;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--seeds") {
      seeds = std::max(1, std::atoi(argv[i + 1]));
    } else if (option == "--reloads") {
      reloads = std::max(2 * kMemoryWindow, std::atoi(argv[i + 1]));
    } else {
      std::fprintf(stderr, "usage: soak [--seeds N] [--reloads N]\n");
      return 2;
    }
  }
  const fs::path folder = fs::temp_directory_path() / ("nightfort-soak-" + std::to_string(getpid()));
  const auto start = std::chrono::steady_clock::now();
  Counts counts;
  for (int seed = 1; seed <= seeds; ++seed) PlaySeed(static_cast<std::uint64_t>(seed), folder, counts);

  // One session, the mission scene loaded again and again, each load played to its outcome.
  fs::remove_all(folder);
  fs::create_directories(folder);
  nf::GameSession session(SessionOptions(1, 1, folder));
  if (session.Start() != nf::kExitOk) {
    std::printf("the reload session did not start\n");
    return 1;
  }
  session.world().log().SetEchoToStderr(false);
  session.world().log().StartCapture();
  std::vector<double> residentMiB;
  std::printf("reload  mission  outcome   resident MiB\n");
  for (int reload = 1; reload <= reloads; ++reload) {
    const int mission = (reload - 1) % kMissions + 1;
    if (reload > 1) {
      nf::GameConstantsLocal::LevelNo = mission;
      session.world().time().timeScale = 1;
      session.world().sceneManager().LoadScene(kMissionScene);
    }
    const std::string outcome = PlayToOutcome(session);
    if (outcome == "running") ++counts.failures;
    counts.errors += TakeErrors(session.world(), "reload " + std::to_string(reload));
    residentMiB.push_back(ResidentMiB());
    std::printf("%6d  %7d  %-8s  %12.1f\n", reload, mission, outcome.c_str(), residentMiB.back());
  }
  (void)session.Finish();
  fs::remove_all(folder);

  const double first = std::accumulate(residentMiB.begin(), residentMiB.begin() + kMemoryWindow, 0.0) / kMemoryWindow;
  const double last = std::accumulate(residentMiB.end() - kMemoryWindow, residentMiB.end(), 0.0) / kMemoryWindow;
  const bool flat = last - first <= kFlatMiB;
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("soak: %d seeds x %d missions, %d reloads in one session, %.0f s\n", seeds, kMissions, reloads, seconds);
  std::printf("soak: resident memory, first ten reloads %.1f MiB, last ten %.1f MiB (%+.2f MiB; at most +%.0f): %s\n",
              first, last, last - first, kFlatMiB, flat ? "flat" : "GROWS");
  std::printf("soak: %d unexpected error lines, %d missions without an outcome\n", counts.errors, counts.failures);
  return flat && counts.errors == 0 && counts.failures == 0 ? 0 : 1;
}
