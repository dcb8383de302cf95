/*
 * Each Update copies the stored settings, lets the frame's events edit the copy, writes it back if
 * one did, and then brings the window into line. stored_ follows the prefs and applied_ what the
 * window was last told, so window calls are made only for differences.
 */
#include "app/display_controller.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/platform/window.h"
#include "engine/prefs/player_prefs.h"

namespace nf {

DisplayController::DisplayController(Window& window, PlayerPrefs& prefs, Log& log, DisplaySettings applied)
    : window_(window), prefs_(prefs), log_(log), applied_(applied), stored_(applied) {}

const DisplaySettings& DisplayController::Stored() {
  std::string mode = prefs_.GetString(DisplayKeys::Mode);
  std::string size = prefs_.GetString(DisplayKeys::Size);
  // The settings are parsed again only when a raw string changed; until then stored_ keeps what
  // the constructor was given.
  if (mode != seenMode_ || size != seenSize_) {
    seenMode_ = std::move(mode);
    seenSize_ = std::move(size);
    stored_ = LoadDisplaySettings(prefs_, log_);
  }
  return stored_;
}

void DisplayController::Update(std::vector<PlatformEvent>& events) {
  DisplaySettings wanted = Stored();
  bool changed = false;
  std::erase_if(events, [&](const PlatformEvent& event) {
    if (shortcut_.Pressed(event)) {
      wanted.mode = wanted.mode == DisplayMode::Fullscreen ? DisplayMode::Windowed : DisplayMode::Fullscreen;
      changed = true;
      return true;
    }
    // A window the user resized keeps that size; the size a fullscreen window takes is not a choice.
    if (event.type == PlatformEventType::Resized && wanted.mode == DisplayMode::Windowed && !window_.Fullscreen()) {
      wanted.size = {std::clamp(event.width, kMinWindowSide, kMaxWindowSide),
                     std::clamp(event.height, kMinWindowSide, kMaxWindowSide)};
      // Marked as applied so that Apply finds no difference and does not answer the drag with
      // SetSize.
      applied_.size = wanted.size;
      changed = true;
    }
    return false;
  });
  if (changed) StoreDisplaySettings(prefs_, wanted);
  Apply(wanted);
}

void DisplayController::Apply(const DisplaySettings& wanted) {
  if (wanted.mode != applied_.mode) {
    if (Status switched = window_.SetFullscreen(wanted.mode == DisplayMode::Fullscreen); !switched) {
      log_.Error(switched.message());
    }
    // Set even after a failed switch, so the error is logged once and not every frame.
    applied_.mode = wanted.mode;
    if (wanted.mode == DisplayMode::Windowed) window_.SetSize({wanted.size.width, wanted.size.height});
    applied_.size = wanted.size;
  }
  // In fullscreen a new size is only noted; the switch back to windowed sets it.
  if (wanted.size != applied_.size) {
    applied_.size = wanted.size;
    if (wanted.mode == DisplayMode::Windowed) window_.SetSize({wanted.size.width, wanted.size.height});
  }
}

}  // namespace nf
