// GUI: the immediate-mode interface for OnGUI — a call draws a control this frame and
// answers whether the player used it. Rectangles are screen pixels from the top left.
//
//   void QualityMenu::OnGUI() {
//     if (GUI::Button({20, 20, 160, 40}, "Low")) SetQuality(0);
//   }
#pragma once

#include <string_view>

#include "engine/core/frame_system.h"
#include "engine/render/screen_rect.h"
#include "engine/render/ui_batch.h"

namespace nf {

class Font;
class Input;

class GUI {
 public:
  // Draws a button; true in the frame a press is released inside it. Outside OnGUI it
  // draws nothing and answers false.
  static bool Button(const ScreenRect& rect, std::string_view caption);
  static void Label(const ScreenRect& rect, std::string_view text);
};

// Opens the GUI for the OnGUI calls of a frame and keeps what they drew for the renderer;
// through the platform pause it keeps what the last running frame drew.
class GuiSystem final : public FrameSystem {
 public:
  GuiSystem(Input& input, const Font* font) : input_(input), font_(font) {}
  void Render(World& world) override;
  void AfterGUI(World& world) override;
  const UiBatch& batch() const { return batch_; }
  // Bakes the glyphs a label or button of this height draws with, so that the frame it
  // first shows in does not: a component calls this while its scene loads.
  void PrepareText(float height) const;

 private:
  friend class GUI;
  bool ReleasedInside(const ScreenRect& rect) const;
  Input& input_;
  const Font* font_;
  UiBatch batch_;
};

}  // namespace nf
