// ScriptPlayer: plays a --script file of timed actions through the same input a player
// uses, one action a line:
//
//   wait SECONDS            real seconds (fixed frames headless), whatever the time scale,
//                           and counted through the platform pause too (a shown ad's frames)
//   click /Path/To/Button   a press and release at the button's centre
//   click NAME              the same on the one active, interactable button of that name,
//                           wherever it is in the loaded scenes, or a control the
//                           program names (the shown ad's "ad-close" and "ad-skip")
//   key NAME down|up        a key, by its name ("W", "Space", "Escape")
//   mouse BUTTON down|up    a mouse button (left, right, middle) where the pointer is
//   look DX DY              mouse motion in pixels
//   screenshot PATH         a PNG of the last frame (window runs)
//   quit                    ends the run
//
// Blank lines and lines starting with '#' are skipped. A line that does not parse is
// refused before the run starts; a click that finds no clickable object when its turn
// comes (or, by name, two of them) ends the run. Both errors name the file and line,
// exit code 4. A click's path or name is the rest of its line, so it may hold spaces.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/frame_system.h"
#include "engine/core/status.h"
#include "engine/platform/platform_event.h"

namespace nf {

class Input;
class UISystem;

struct ScriptAction {
  enum class Kind { Wait, Click, Press, Key, Mouse, Look, Screenshot, Quit };
  Kind kind = Kind::Wait;
  int line = 0;          // 1-based line in the file
  double seconds = 0;    // Wait
  std::string argument;  // Click: path ("/…") or name; Press: control name; Key: key name; Screenshot: file
  bool down = false;     // Key, Mouse
  MouseButton button = MouseButton::Left;  // Mouse
  float dx = 0;          // Look
  float dy = 0;
};

inline constexpr int kScriptErrorExitCode = 4;

// Controls outside the screen UI that a script may click by name, each pressed by its
// function; a press that finds its control not showing fails with the reason.
using ScriptControls = std::map<std::string, std::function<Status()>, std::less<>>;

// Parses a script's text; errors read "<label>:<line>: <what is wrong>". A click names a
// path or one of `controls`.
Result<std::vector<ScriptAction>> ParseScript(const std::string& text, const std::string& label,
                                              const ScriptControls& controls = {});

class ScriptPlayer final : public FrameSystem {
 public:
  ScriptPlayer(std::vector<ScriptAction> actions, std::string label, Input& input, UISystem& ui,
               ScriptControls controls = {});
  static Result<std::unique_ptr<ScriptPlayer>> Load(const std::filesystem::path& file, Input& input, UISystem& ui,
                                                    ScriptControls controls = {});

  // Plays every action whose time has come (before the input is read, so keys count
  // in this frame).
  void ProcessInput(World& world) override;
  // A script stands for the person at the device: it goes on while an ad covers the game
  // or the window is away, so that it can close the ad.
  bool RunsDuringPlatformPause() const override { return true; }
  bool finished() const { return next_ >= actions_.size(); }
  // Takes a screenshot for `screenshot` lines; without one the line is logged and skipped.
  void SetScreenshotTaker(std::function<Status(const std::filesystem::path&)> taker) { screenshot_ = std::move(taker); }

 private:
  std::vector<ScriptAction> actions_;
  std::string label_;
  Input& input_;
  UISystem& ui_;
  ScriptControls controls_;
  size_t next_ = 0;
  double clock_ = 0;       // real seconds of every frame so far, paused or not
  double waitUntil_ = -1;  // the clock's reading at which the current wait ends
  std::function<Status(const std::filesystem::path&)> screenshot_;
};

}  // namespace nf
