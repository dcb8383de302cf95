#include "engine/ui/gui.h"

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/font.h"

namespace nf {
namespace {

// The GUI open for the OnGUI calls of this frame, if any.
GuiSystem* openGui = nullptr;

bool Inside(const ScreenRect& rect, Vector2 point) {
  return point.x >= rect.x && point.x <= rect.x + rect.width && point.y >= rect.y && point.y <= rect.y + rect.height;
}

// A label's text fills half its height, within what stays legible and what fits.
int LabelTextSize(float height) { return static_cast<int>(glm::clamp(height * 0.5f, 8.0f, 64.0f)); }

}  // namespace

void GuiSystem::PrepareText(float height) const {
  if (font_) font_->Atlas(LabelTextSize(height));
}

void GuiSystem::Render(World& world) {
  // Under the platform pause no OnGUI runs: the held scene keeps what its last running
  // frame drew (the crosshair), and no control answers.
  if (world.platformPaused()) return;
  batch_.Clear();
  openGui = this;
}

void GuiSystem::AfterGUI(World&) { openGui = nullptr; }

bool GuiSystem::ReleasedInside(const ScreenRect& rect) const {
  if (input_.GetMouseButtonUp(MouseButton::Left) && Inside(rect, input_.mousePosition())) return true;
  for (const Touch& touch : input_.touches()) {
    if (touch.phase == TouchPhase::Ended && Inside(rect, touch.position)) return true;
  }
  return false;
}

bool GUI::Button(const ScreenRect& rect, std::string_view caption) {
  if (!openGui) return false;
  bool used = openGui->ReleasedInside(rect);
  UiQuad quad;
  quad.rect = rect;
  quad.color = used ? Color(0.55f, 0.55f, 0.55f, 0.9f) : Color(0.25f, 0.25f, 0.25f, 0.85f);
  openGui->batch_.AddQuad(quad);
  Label(rect, caption);
  return used;
}

void GUI::Label(const ScreenRect& rect, std::string_view text) {
  if (!openGui || !openGui->font_) return;
  TextStyle style;
  style.size = LabelTextSize(rect.height);
  style.align = TextAlign::Center;
  style.verticalAlign = TextVerticalAlign::Middle;
  openGui->batch_.AddText(*openGui->font_, UiText{std::string(text), style, Color(1), rect});
}

}  // namespace nf
