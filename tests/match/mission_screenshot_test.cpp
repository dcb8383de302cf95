// What a player sees when each of missions 1-10 hands over the controls, through the real
// binary in a window (under Xvfb): the frame is not mostly one colour, and the view does
// not open on a wall (the run report measures the view's clear distance). Skipped
// without a display.
#include <gtest/gtest.h>

#include <cstdlib>
#include <future>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/render/texture.h"
#include "tests/support/binary_run.h"

namespace nf::testing {
namespace {

constexpr int kMissions = 10;
constexpr double kMostlyOneColour = 0.8;  // share of the frame in one colour bucket that fails
constexpr float kClearView = 6;           // metres the opening view must see

struct MissionShot {
  int exitCode = -1;
  std::string err;
  nlohmann::json report;
  std::filesystem::path png;
};

MissionShot PlayUntilTheControls(int mission, const TempDirectory& scratch) {
  MissionShot shot;
  shot.png = scratch.path() / ("mission" + std::to_string(mission) + ".png");
  scratch.Write("play.txt", "wait 0.3\nclick /UiCanvas/objectivePanel/OK\nwait 0.2\nclick /UiCanvas/videoPanel/Skip\n"
                            "wait 1\nscreenshot " + shot.png.string() + "\nquit\n");
  const std::string arguments = "--scene 4 --level " + std::to_string(mission) + " --report json --script '" +
                                (scratch.path() / "play.txt").string() + "' --profile '" +
                                (scratch.path() / "profile.sqlite3").string() + "' --analytics '" +
                                (scratch.path() / "analytics.jsonl").string() + "'";
  const BinaryRun run = RunBinary(NIGHTFORT_BINARY, arguments, scratch);
  shot.exitCode = run.exitCode;
  shot.err = run.err;
  if (run.exitCode == 0) shot.report = nlohmann::json::parse(run.out, nullptr, false);
  return shot;
}

// The share of the frame's pixels in its most common colour bucket (16 levels a channel).
double LargestColourShare(const Texture& frame) {
  std::map<int, int> buckets;
  const auto& pixels = frame.pixels();
  for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
    buckets[(pixels[i] >> 4) << 8 | (pixels[i + 1] >> 4) << 4 | (pixels[i + 2] >> 4)] += 1;
  }
  int largest = 0;
  for (const auto& [colour, count] : buckets) largest = std::max(largest, count);
  return static_cast<double>(largest) / static_cast<double>(pixels.size() / 4);
}

TEST(MissionScreenshots, EveryMissionOpensOnAVariedViewOfOpenSpace) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs a display (run under xvfb-run)";
  // The windowed runs load the GL driver, whose allocations the leak checker of a sanitizer
  // build reports at exit without a module to name; they are not the game's.
  setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
  std::vector<std::unique_ptr<TempDirectory>> scratch;
  std::vector<std::future<MissionShot>> runs;
  for (int mission = 1; mission <= kMissions; ++mission) {
    scratch.push_back(std::make_unique<TempDirectory>());
    // Side by side: a scripted run plays on whichever window has the display's focus.
    runs.push_back(std::async(std::launch::async, PlayUntilTheControls, mission, std::cref(*scratch.back())));
  }
  for (int mission = 1; mission <= kMissions; ++mission) {
    SCOPED_TRACE("mission " + std::to_string(mission));
    const MissionShot shot = runs[static_cast<std::size_t>(mission - 1)].get();
    ASSERT_EQ(shot.exitCode, 0) << shot.err;
    ASSERT_TRUE(shot.report.is_object());
    EXPECT_GE(shot.report["viewDistance"].get<float>(), kClearView) << "the view opens on a wall";
    Result<Texture> frame = LoadPng(shot.png);
    ASSERT_TRUE(frame.ok()) << frame.message();
    EXPECT_LT(LargestColourShare(*frame), kMostlyOneColour) << "the frame is mostly one colour";
  }
}

}  // namespace
}  // namespace nf::testing
