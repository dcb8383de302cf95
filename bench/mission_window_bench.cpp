// mission_window_bench: frames per second of a mission drawn in the game's own window
// (1280 × 720, default quality), with the bot fighting through it as in
// `nightfort --scene 4 --level N --autoplay`: each frame is the program's own window frame
// (input, the frame with its real frame time, the swap), unpaced. Run it under xvfb-run for
// Mesa's software renderer (LP_NUM_THREADS sets its rasterizer threads). The first frames
// (the load, the mission's opening, the resolution settling) are left out. Prints the
// frames per second, the frame's mean and p99 in milliseconds and the scale the scene was
// drawn at; the last line, "figures: …", is what ./bench reads.
// Options: --level N (default 4), --frames N measured (default 300).
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/game_session.h"
#include "bench/frame_stats.h"
#include "bench/mission_run_options.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"

namespace {

using namespace nf::bench;

constexpr int kWarmUpFrames = 90;

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "mission_window_bench: %s\n", message.c_str());
  std::exit(1);
}

struct BenchOptions {
  int level = 4;
  int frames = 300;
};

BenchOptions Parse(int argc, char** argv) {
  BenchOptions options;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--level") == 0 && i + 1 < argc) {
      options.level = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
      options.frames = std::atoi(argv[++i]);
    } else {
      Fail(std::string("unknown option ") + argv[i] + " (expected --level N or --frames N)");
    }
  }
  if (options.level < 1 || options.frames < 1) Fail("--level and --frames expect counts of at least 1");
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  const BenchOptions bench = Parse(argc, argv);
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("nightfort-mission-window-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  nf::Options options = MissionRunOptions(bench.level, folder);
  options.headless = false;
  options.autoplay = nf::BotMode::Fight;
  std::vector<double> frameMs;
  std::vector<double> scales;  // the share of the window's pixels each measured frame drew the scene at
  {
    nf::GameSession session(options);
    if (session.Start() != nf::kExitOk) Fail("the session did not start; see " + (folder / "run.log").string());
    session.world().log().SetEchoToStderr(false);
    Clock::time_point last = Clock::now();
    for (int frame = 0; frame < kWarmUpFrames + bench.frames && session.Running(); ++frame) {
      const Clock::time_point begin = Clock::now();
      session.RunWindowFrame(std::chrono::duration<double>(begin - last).count());
      last = begin;
      if (frame >= kWarmUpFrames) {
        frameMs.push_back(Milliseconds(Clock::now() - begin));
        scales.push_back(session.render().sceneScale());
      }
    }
    (void)session.Finish();
  }
  std::filesystem::remove_all(folder);
  if (frameMs.empty()) Fail("the mission ended before any frame was measured");
  double totalMs = 0;
  for (double ms : frameMs) totalMs += ms;
  const double fps = 1000.0 * static_cast<double>(frameMs.size()) / totalMs;
  std::printf("mission %d in a 1280x720 window: %zu frames, %.1f fps, frame mean %.2f ms, p99 %.2f ms, the scene at a "
              "render scale of %.2f (lowest %.2f)\n",
              bench.level, frameMs.size(), fps, Mean(frameMs), Percentile(frameMs, 0.99), Mean(scales),
              *std::min_element(scales.begin(), scales.end()));
  std::printf("figures: fps=%.2f scale=%.2f\n", fps, Mean(scales));
  return 0;
}
