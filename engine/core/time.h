// Time: the frame clock every behaviour reads. The world advances it once per frame
// (and swaps in the fixed step's values during fixed steps); game code sets
// `timeScale` (0 freezes the game, 0.05 is slow motion) and `targetFrameRate`.
#pragma once

namespace nf {

struct Time {
  // Seconds of game time this frame: the real frame time, clamped to
  // maximumDeltaTime, times timeScale. Inside FixedUpdate it reads fixedDeltaTime.
  float deltaTime = 0;
  // Seconds of real time this frame (the fixed frame time in headless runs), unscaled.
  float unscaledDeltaTime = 0;
  // Seconds of scaled time per fixed step. [> 0]
  float fixedDeltaTime = 0.02f;
  // Scale of game time: 0 stops fixed steps and scaled waits, 1 is normal speed. [≥ 0]
  float timeScale = 1;
  // Upper bound of one frame's real time before scaling, so a stall cannot flood the
  // fixed steps. [seconds]
  float maximumDeltaTime = 1.0f / 3.0f;
  // Scaled seconds since the run started (the fixed time inside FixedUpdate).
  double time = 0;
  // Real seconds since the run started (fixed frame times summed in headless runs).
  double unscaledTime = 0;
  // Scaled seconds of all fixed steps run so far.
  double fixedTime = 0;
  // Frames started so far; the first frame is 1.
  int frameCount = 0;
  // Frames per second the window loop paces itself to; ≤ 0 runs unpaced.
  int targetFrameRate = -1;
  // True while FixedUpdate and the physics step run.
  bool inFixedStep = false;
};

}  // namespace nf
