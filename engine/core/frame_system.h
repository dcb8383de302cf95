// FrameSystem: how an engine module (physics, navigation, animation, audio, input,
// rendering, the profile store) takes part in the frame. The world calls each system
// at its phases, in the order the systems were added. While the platform pauses the
// game (World::platformPaused) a frame calls only BeginFrame, the ProcessInput of the
// systems that serve the platform, Render, AfterGUI and EndFrame.
#pragma once

namespace nf {

class World;

class FrameSystem {
 public:
  virtual ~FrameSystem() = default;
  virtual void BeginFrame(World&) {}          // before the frame: platform state that decides it
  virtual void ProcessInput(World&) {}        // phase 2: devices, scripts, the bot
  virtual void FixedStep(World&) {}           // phase 3: after every FixedUpdate of a step
  virtual void Animate(World&) {}             // phase 7: animation controllers, agents
  virtual void Render(World&) {}              // phase 9: the scene and the screen UI
  virtual void AfterGUI(World&) {}            // phase 9: after every OnGUI (draw and present)
  virtual void EndFrame(World&) {}            // phase 10: after removals
  virtual void BeforeSceneChange(World&) {}   // phase 1: before the old scene goes
  // The platform pause began (true) or ended (false).
  virtual void PlatformPauseChanged(World&, bool /*paused*/) {}
  // True for a system whose ProcessInput serves the platform (devices, focus, an ad's
  // controls) rather than the game, so that it also runs while the game is paused.
  virtual bool RunsDuringPlatformPause() const { return false; }
};

}  // namespace nf
