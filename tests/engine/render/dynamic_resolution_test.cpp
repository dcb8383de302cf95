// The scene's resolution in a window run: machines of several speeds, modelled as a frame
// that costs a fixed part plus a part that goes with the scene's pixels, settle at a share
// that keeps the frame rate, and stay there; a machine that keeps up keeps every pixel; a
// scene's first frames, a stray slow frame, a frame held to the display's refresh or a
// nonsense time move nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/render/dynamic_resolution.h"

namespace nf {
namespace {

constexpr double kBudget60 = 1.0 / 60;

// A machine whose frame takes `fixed` seconds plus `fullPixels` at the whole scale.
struct Machine {
  double fixed;
  double fullPixels;
  double Frame(float share) const { return fixed + fullPixels * share * share; }
};

// Runs `runs` judged runs of frames on `machine`; the share after each run.
std::vector<float> RunFrames(DynamicResolution& resolution, const Machine& machine, double budget, int runs) {
  std::vector<float> shares;
  for (int run = 0; run < runs; ++run) {
    for (int frame = 0; frame < DynamicResolution::kFramesJudged; ++frame) {
      resolution.AddFrame(machine.Frame(resolution.share()), budget);
    }
    shares.push_back(resolution.share());
  }
  return shares;
}

TEST(DynamicResolution, EachMachineSettlesWhereItKeepsTheFrameRateAndStays) {
  const struct {
    const char* name;
    Machine machine;
    double budget;
    float lowest;   // the settled share lies within [lowest, highest]
    float highest;
  } cases[] = {
      {"keeps up at the whole scale", {0.004, 0.008}, kBudget60, 1.0f, 1.0f},
      {"a software rasteriser on four threads", {0.006, 0.017}, kBudget60, 0.6f, 0.8f},
      {"the same asked for 30 frames a second", {0.006, 0.017}, 2 * kBudget60, 1.0f, 1.0f},
      {"a software rasteriser on two threads, 30 a second", {0.010, 0.034}, 2 * kBudget60, 0.8f, 0.95f},
      {"too slow even at half the scale", {0.020, 0.020}, kBudget60, 0.5f, 0.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DynamicResolution resolution;
    const std::vector<float> shares = RunFrames(resolution, c.machine, c.budget, 40);
    const float settled = shares.back();
    EXPECT_GE(settled, c.lowest - 1e-4f);
    EXPECT_LE(settled, c.highest + 1e-4f);
    // Settled within a few runs, and no swinging after.
    for (std::size_t run = 8; run < shares.size(); ++run) EXPECT_FLOAT_EQ(shares[run], settled) << "run " << run;
    if (settled > 0.5f) {
      EXPECT_LE(c.machine.Frame(settled), c.budget * DynamicResolution::kSlowShare);
    }
    if (settled < 1.0f && settled > 0.5f) {
      // One step more would be too slow for the rule that raises it.
      EXPECT_GE(c.machine.Frame(settled + DynamicResolution::kShareStep), c.budget * DynamicResolution::kFastShare);
    }
  }
}

TEST(DynamicResolution, AScenesFirstFramesStrayFramesAndFramesHeldToTheRefreshMoveNothing) {
  DynamicResolution resolution;
  // A scene's first run is left out however slow (shaders being compiled); the next is judged.
  for (int frame = 0; frame < DynamicResolution::kFramesJudged; ++frame) resolution.AddFrame(0.1, kBudget60);
  EXPECT_EQ(resolution.share(), 1.0f);
  for (int frame = 0; frame < DynamicResolution::kFramesJudged; ++frame) resolution.AddFrame(0.1, kBudget60);
  EXPECT_LT(resolution.share(), 1.0f);
  resolution.Reset();
  for (int frame = 0; frame < DynamicResolution::kFramesJudged; ++frame) resolution.AddFrame(0.1, kBudget60);
  EXPECT_EQ(resolution.share(), 1.0f) << "and so is the first run after a reset";

  for (int run = 0; run < 10; ++run) {
    for (int frame = 0; frame < DynamicResolution::kFramesJudged; ++frame) {
      // Nine of every twenty frames are loads or first sounds; the rest keep up.
      resolution.AddFrame(frame % 2 == 0 && frame < 18 ? 0.2 : 0.01, kBudget60);
    }
  }
  EXPECT_EQ(resolution.share(), 1.0f);

  // Lowered first, then every frame exactly one refresh long (vsync): it neither
  // falls further nor climbs back, since a frame held to the display shows no headroom.
  RunFrames(resolution, {0.006, 0.017}, kBudget60, 10);
  const float lowered = resolution.share();
  ASSERT_LT(lowered, 1.0f);
  for (int frame = 0; frame < 10 * DynamicResolution::kFramesJudged; ++frame) resolution.AddFrame(kBudget60, kBudget60);
  EXPECT_EQ(resolution.share(), lowered);

  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double infinity = std::numeric_limits<double>::infinity();
  for (int frame = 0; frame < 10 * DynamicResolution::kFramesJudged; ++frame) {
    resolution.AddFrame(nan, kBudget60);
    resolution.AddFrame(infinity, kBudget60);
    resolution.AddFrame(-1, kBudget60);
    resolution.AddFrame(1, 0);
    resolution.AddFrame(1, -kBudget60);
    resolution.AddFrame(1, nan);
  }
  EXPECT_EQ(resolution.share(), lowered);
}

TEST(DynamicResolution, QuickFramesWinThePixelsBackAStepAtATimeAndResetGivesThemAll) {
  DynamicResolution resolution;
  RunFrames(resolution, {0.020, 0.020}, kBudget60, 10);
  ASSERT_EQ(resolution.share(), 0.5f);
  const std::vector<float> shares = RunFrames(resolution, {0.002, 0.004}, kBudget60, 12);
  for (std::size_t run = 0; run < 10; ++run) {
    EXPECT_NEAR(shares[run], 0.5f + DynamicResolution::kShareStep * static_cast<float>(run + 1), 1e-5f) << run;
  }
  EXPECT_EQ(shares.back(), 1.0f);

  RunFrames(resolution, {0.020, 0.020}, kBudget60, 10);
  resolution.Reset();
  EXPECT_EQ(resolution.share(), 1.0f);
}

}  // namespace
}  // namespace nf
