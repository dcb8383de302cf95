// The local ad networks on screen: a shown ad covers the window with its countdown and
// its close or skip control, the banner shows as a strip, and a press on a control
// reaches the ad — not the game's UI beneath it.
#pragma once

#include <string_view>

#include "engine/core/frame_system.h"
#include "engine/core/status.h"
#include "engine/core/math.h"
#include "engine/render/screen_rect.h"

namespace nf {

class Font;
class Input;
class LocalAdScreen;
class UiBatch;

// Where the controls sit on a screen of `screen` pixels.
ScreenRect AdCloseRect(Vector2 screen);
ScreenRect AdSkipRect(Vector2 screen);

void DrawAdScreen(const LocalAdScreen& ads, const Font* font, UiBatch& batch, Vector2 screen);

// The shown ad's controls as a script clicks them: "click ad-close", "click ad-skip".
inline constexpr std::string_view kAdCloseControl = "ad-close";
inline constexpr std::string_view kAdSkipControl = "ad-skip";
// Presses the control as a player would; an error when no ad shows it.
Status PressAdClose(LocalAdScreen& ads);
Status PressAdSkip(LocalAdScreen& ads);

// Hands presses on the shown ad's controls to the ad.
class AdControls final : public FrameSystem {
 public:
  AdControls(LocalAdScreen& ads, Input& input) : ads_(ads), input_(input) {}
  void ProcessInput(World& world) override;
  bool RunsDuringPlatformPause() const override { return true; }

 private:
  LocalAdScreen& ads_;
  Input& input_;
};

}  // namespace nf
