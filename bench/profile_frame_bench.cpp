// profile_frame_bench: what a frame that changed ten keys of the stored profile costs the
// main thread. A world with nothing in it but the profile's frame system (as the program
// adds it) runs frames; before each, ten upgrade keys of a game-sized profile change, and
// the frame is timed whole, so whatever the frame does with the changes — commit them or
// hand them on — is in the figure. Frames start 1/60 s apart, as the game's do, so work the
// frame hands to another thread has the rest of the frame to run in, as it has in play.
// Prints p50, p95 and mean in microseconds; the last line, "figures: …", is what ./bench
// reads. Options: --frames N (default 300).
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/frame_stats.h"
#include "bench/game_sized_profile.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/prefs/player_prefs.h"
#include "engine/prefs/profile_commit_system.h"
#include "state/profile_keys.h"

namespace {

using namespace nf::bench;

constexpr double kFrame = 1.0 / 60.0;
constexpr int kWarmUpFrames = 20;

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "profile_frame_bench: %s\n", message.c_str());
  std::exit(1);
}

int ParseFrames(int argc, char** argv) {
  int frames = 300;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
      frames = std::atoi(argv[++i]);
    } else {
      Fail(std::string("unknown option ") + argv[i] + " (expected --frames N)");
    }
  }
  if (frames < 1) Fail("--frames expects a count of at least 1");
  return frames;
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = ParseFrames(argc, argv);
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("nightfort-profile-frame-bench-" + std::to_string(getpid()));
  std::vector<double> frameUs;
  {
    nf::Log log;
    log.SetEchoToStderr(false);
    nf::Result<std::unique_ptr<nf::PlayerPrefs>> opened = nf::PlayerPrefs::Open(folder / "profile.sqlite3", log);
    if (!opened) Fail(opened.message());
    nf::PlayerPrefs& prefs = **opened;
    nf::World world(log, nf::WorldSettings{NIGHTFORT_ASSET_DIR, 1, true});
    world.SetPrefs(&prefs);
    world.AddSystem(std::make_unique<nf::ProfileCommitSystem>(prefs));
    FillGameSizedProfile(prefs);
    world.RunFrame(kFrame);
    std::vector<std::string> keys;
    for (int i = 0; i < 10; ++i) keys.push_back(nf::ProfileKeys::GunScope("Gun" + std::to_string(i)));
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFrame));
    Clock::time_point next = Clock::now();
    for (int frame = 0; frame < kWarmUpFrames + frames; ++frame) {
      std::this_thread::sleep_until(next);
      next += period;
      for (const std::string& key : keys) prefs.SetInt(key, frame);
      const Clock::time_point start = Clock::now();
      world.RunFrame(kFrame);
      if (frame >= kWarmUpFrames) frameUs.push_back(Milliseconds(Clock::now() - start) * 1000.0);
    }
    if (!prefs.Commit()) Fail("the last commit failed");
  }
  std::filesystem::remove_all(folder);
  const double p50 = Percentile(frameUs, 0.5);
  std::printf("profile_frame_bench: a frame that changed 10 keys: p50 %.1f us, p95 %.1f us, mean %.1f us (%zu frames)\n",
              p50, Percentile(frameUs, 0.95), Mean(frameUs), frameUs.size());
  std::printf("figures: p50_us=%.2f\n", p50);
  return 0;
}
