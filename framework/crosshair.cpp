#include "framework/crosshair.h"

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/gui.h"

namespace nf {

// The mark first shows when the intro ends, mid-mission: its glyphs are made at the load.
void Crosshair::Awake() {
  if (const GuiSystem* gui = world().GetSystem<GuiSystem>()) gui->PrepareText(Size);
}

void Crosshair::OnGUI() {
  if (covered_ || underPanel_) return;
  Vector2 screen{1280, 720};
  if (const Input* input = world().GetSystem<Input>()) screen = input->screenSize;
  GUI::Label({screen.x * 0.5f - Size * 0.5f, screen.y * 0.5f - Size * 0.5f, Size, Size}, Mark);
}

}  // namespace nf
