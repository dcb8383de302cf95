// DynamicResolution: how much of the quality preset's render scale a window run draws
// the scene at. A machine that cannot draw the frame rate the player asked for at the
// preset's scale (a software rasteriser, a weak graphics chip) gets fewer scene pixels
// instead of fewer frames; the screen UI keeps every pixel, and a machine that keeps up
// never loses any. It judges the median frame of each run of frames, so one slow frame
// (a load, a first sound) moves nothing, leaves a scene's first run unjudged (its
// shaders and sounds are still being made), and it lowers by what the frames need but
// raises a small step at a time, with a gap between the two, so that it settles rather
// than swinging.
#pragma once

#include <array>

namespace nf {

class DynamicResolution {
 public:
  // The share moves in steps of this size, so that the scene's buffer changes seldom,
  // from the whole preset's scale down to half of it.
  static constexpr float kShareStep = 0.05f;
  static constexpr int kFullSteps = 20;
  static constexpr int kLowestSteps = 10;
  // Frames judged together.
  static constexpr int kFramesJudged = 20;
  // A median frame above this share of the budget lowers the share; below the second,
  // raises it by a step, which costs at most 21 % more and so stays below the first.
  static constexpr double kSlowShare = 1.1;
  static constexpr double kFastShare = 0.75;

  // One frame shown: `busySeconds` from its first input to its swap (the pacing's sleep
  // left out), `budgetSeconds` the time a frame may take at the frame rate asked for.
  void AddFrame(double busySeconds, double budgetSeconds);
  // Back to the full share, with the next run of frames unjudged (a new scene draws
  // other things).
  void Reset();
  // The share of the preset's render scale to draw at, 0.5–1.
  float share() const { return static_cast<float>(steps_) * kShareStep; }

 private:
  std::array<double, kFramesJudged> frames_{};  // each frame's busy time over its budget
  int framesSeen_ = 0;
  int framesUnjudged_ = kFramesJudged;  // a scene's first frames, left out
  int steps_ = kFullSteps;
};

}  // namespace nf
