// GameSession: one run of the game, built from the command line — the log, the data
// folder, the configuration, the stored profile, the window (unless headless) as the
// stored display settings and the window options say, the world with every component
// type and engine system, the platform services, the bot or script if asked for — with
// the first scene requested. The program runs its frames; benchmarks build the same
// session and time them.
#pragma once

#include <memory>
#include <vector>

#include "app/options.h"
#include "engine/core/log.h"
#include "engine/platform/platform_event.h"
#include "engine/platform/window.h"
#include "engine/script/script_player.h"

namespace nf {

class DisplayController;
class Input;
class LocalAdScreen;
class PlayerPrefs;
class RenderSystem;
class Window;
class World;

inline constexpr int kExitOk = 0;
inline constexpr int kExitBadOptions = 2;
inline constexpr int kExitBadData = 3;  // a scene, prefab or config that cannot load; no profile folder
inline constexpr int kExitBadScript = kScriptErrorExitCode;  // a script line that does not parse or click

// The frame rate an unpaced window run keeps its frames to, lowering the scene's
// resolution where it must.
inline constexpr int kSmoothFrameRate = 60;

class GameSession {
 public:
  explicit GameSession(Options options);
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  // Opens the files, builds the world and requests the first scene. On failure the
  // reason is logged (or printed with the usage, for a bad scene index) and the exit
  // code returned; kExitOk otherwise.
  int Start();

  // Whether another frame should run: no frame limit reached, no quit, no fatal error.
  bool Running() const;
  // One frame of `realSeconds` (headless runs pass the fixed frame time).
  void RunFrame(double realSeconds);
  // One frame of a window run, as both the desktop's loop and the browser's call it: the
  // window's events pass the display controller (the fullscreen shortcut, the stored
  // display settings) on their way to the input system (a scripted run ignores the
  // window's focus), the cursor follows what the game asked of it, the frame runs for
  // `realSeconds`, the picture is shown and the window takes the vsync setting when it
  // changed. The time it took tells the render system how the frame rate is kept.
  void RunWindowFrame(double realSeconds);
  // The frames per second a window run is paced to: the player's cap when one is chosen,
  // else the game's target; 0 or less: unpaced.
  int PacedFrameRate() const;
  // Commits the profile; the run's exit code.
  int Finish();

  World& world() { return *world_; }
  Window* window() { return window_.get(); }
  // Follows the stored display settings; null when headless.
  DisplayController* display() { return display_.get(); }
  Input& input() { return *input_; }
  RenderSystem& render() { return *render_; }
  const Options& options() const { return options_; }

 private:
  int BuildSystems();
  // How long a window frame may take: one frame at the paced rate (kSmoothFrameRate when
  // unpaced), and no less than the display's refresh while vsync is on.
  double FrameBudgetSeconds() const;

  Options options_;
  Log log_;
  std::unique_ptr<PlayerPrefs> prefs_;
  std::unique_ptr<Window> window_;
  std::unique_ptr<DisplayController> display_;
  std::unique_ptr<World> world_;
  Input* input_ = nullptr;
  RenderSystem* render_ = nullptr;
  LocalAdScreen* adScreen_ = nullptr;  // the local ad networks' screen, once built
  std::vector<PlatformEvent> windowEvents_;  // one window frame's events, kept for its storage
  bool vsync_ = WindowDesc{}.vsync;          // what the window was last told
};

}  // namespace nf
