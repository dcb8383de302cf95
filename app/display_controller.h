// Keeps the window as the stored display settings say (state/display_settings.h): each
// frame it takes the fullscreen shortcut out of the window's events and flips the stored
// mode, stores the size a windowed window was dragged to, and applies stored settings
// that changed, whoever wrote them (the shortcut, or a settings screen writing the keys).
#pragma once

#include <string>
#include <vector>

#include "app/fullscreen_shortcut.h"
#include "engine/platform/platform_event.h"
#include "state/display_settings.h"

namespace nf {

class Log;
class PlayerPrefs;
class Window;

class DisplayController {
 public:
  // `applied` is what the window was opened with.
  DisplayController(Window& window, PlayerPrefs& prefs, Log& log, DisplaySettings applied);

  // Called once a frame with the events just polled, before the input sees them.
  void Update(std::vector<PlatformEvent>& events);

 private:
  const DisplaySettings& Stored();
  void Apply(const DisplaySettings& wanted);

  Window& window_;
  PlayerPrefs& prefs_;
  Log& log_;
  FullscreenShortcut shortcut_;
  DisplaySettings applied_;
  DisplaySettings stored_;
  std::string seenMode_;  // the stored strings stored_ was read from
  std::string seenSize_;
};

}  // namespace nf
