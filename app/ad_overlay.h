// The local ad networks on screen: a shown ad covers the window with its countdown and
// its close or skip control, the banner shows as a strip, and a press on a control
// reaches the ad — not the game's UI beneath it.
#pragma once

#include "engine/core/frame_system.h"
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
