/*
 * Turns the state of LocalAdScreen into quads and text, and turns mouse and finger releases back
 * into Close and Skip calls on it. Drawing and hit testing share AdCloseRect and AdSkipRect, so a
 * control is pressed where it is drawn as long as both get the same screen size. Scripts take
 * another way in: PressAdClose and PressAdSkip leave out the geometry and check the overlay's
 * flags themselves, so a refused click can say why. No state is kept here between frames.
 */
#include "app/ad_overlay.h"

#include <cmath>
#include <string>

#include "engine/input/input.h"
#include "engine/render/ui_batch.h"
#include "services/ads/local_ad_screen.h"

namespace nf {
namespace {

UiQuad Panel(const ScreenRect& rect, Color color) {
  UiQuad quad;
  quad.rect = rect;
  quad.color = color;
  return quad;
}

bool Inside(const ScreenRect& r, Vector2 p) { return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height; }

void Label(const Font* font, UiBatch& batch, const ScreenRect& rect, const std::string& text, int size) {
  if (!font) return;
  TextStyle style;
  style.size = size;
  style.align = TextAlign::Center;
  style.verticalAlign = TextVerticalAlign::Middle;
  batch.AddText(*font, UiText{text, style, Color(1), rect});
}

const char* Title(AdKind kind) {
  switch (kind) {
    case AdKind::Interstitial: return "Advertisement";
    case AdKind::Video: return "Video advertisement";
    case AdKind::RewardedVideo: return "Rewarded video";
  }
  return "Advertisement";
}

}  // namespace

ScreenRect AdCloseRect(Vector2 screen) {
  // The 48 pixel floor holds up to a screen height of 600. At 1280x720 the side is 57.6 and the
  // square starts at x 1193.6, y 28.8, half a side from the top and right edges.
  float side = std::max(48.0f, screen.y * 0.08f);
  return {screen.x - side * 1.5f, side * 0.5f, side, side};
}

ScreenRect AdSkipRect(Vector2 screen) {
  // Half a height stays free at the right and bottom: at 1280x720 the control is 230.4 by 57.6, at
  // x 1020.8, y 633.6.
  float height = std::max(48.0f, screen.y * 0.08f);
  return {screen.x - height * 4.5f, screen.y - height * 1.5f, height * 4, height};
}

void DrawAdScreen(const LocalAdScreen& ads, const Font* font, UiBatch& batch, Vector2 screen) {
  if (std::optional<BannerOverlay> banner = ads.banner()) {
    float height = std::max(40.0f, screen.y * 0.07f);
    ScreenRect strip{0, banner->position == AdPosition::Bottom ? screen.y - height : 0, screen.x, height};
    batch.AddQuad(Panel(strip, Color(0.1f, 0.1f, 0.12f, 0.92f)));
    Label(font, batch, strip, "Banner advertisement", static_cast<int>(height * 0.45f));
  }
  std::optional<AdOverlay> overlay = ads.overlay();
  if (!overlay) return;
  batch.AddQuad(Panel({0, 0, screen.x, screen.y}, Color(0.03f, 0.03f, 0.05f, 1)));
  int size = static_cast<int>(std::max(16.0f, screen.y * 0.06f));
  Label(font, batch, {0, screen.y * 0.3f, screen.x, screen.y * 0.2f}, Title(overlay->kind), size);
  // Rounding up keeps the count at 1 until the time is gone: 4.2 seconds show as 5 and 0.3 as 1,
  // while 0 is not drawn.
  if (overlay->secondsLeft > 0) {
    Label(font, batch, {0, screen.y * 0.5f, screen.x, screen.y * 0.2f},
          std::to_string(static_cast<int>(std::ceil(overlay->secondsLeft))), size * 2);
  }
  if (overlay->closeAvailable) {
    ScreenRect close = AdCloseRect(screen);
    batch.AddQuad(Panel(close, Color(0.3f, 0.3f, 0.3f, 1)));
    Label(font, batch, close, "X", static_cast<int>(close.height * 0.6f));
  }
  if (overlay->skipAvailable) {
    ScreenRect skip = AdSkipRect(screen);
    batch.AddQuad(Panel(skip, Color(0.3f, 0.3f, 0.3f, 1)));
    Label(font, batch, skip, "Skip", static_cast<int>(skip.height * 0.5f));
  }
}

Status PressAdClose(LocalAdScreen& ads) {
  std::optional<AdOverlay> overlay = ads.overlay();
  if (!overlay) return Status::Error("no ad shows, so there is no close control to press");
  if (!overlay->closeAvailable) return Status::Error("the ad's close control does not show yet (it shows once the ad has played out)");
  ads.Close();
  return Status::Ok();
}

Status PressAdSkip(LocalAdScreen& ads) {
  std::optional<AdOverlay> overlay = ads.overlay();
  if (!overlay) return Status::Error("no ad shows, so there is no skip control to press");
  if (!overlay->skipAvailable) return Status::Error("the ad shows no skip control (only a rewarded video past its lead-in has one)");
  ads.Skip();
  return Status::Ok();
}

void AdControls::ProcessInput(World&) {
  if (!ads_.overlay()) return;
  // The release counts, not the first contact. Mouse and fingers go through one list, so several
  // releases in a frame are each tested against both controls.
  std::vector<Vector2> presses;
  if (input_.GetMouseButtonUp(MouseButton::Left)) presses.push_back(input_.mousePosition());
  for (const Touch& touch : input_.touches()) {
    if (touch.phase == TouchPhase::Ended) presses.push_back(touch.position);
  }
  for (Vector2 press : presses) {
    if (Inside(AdCloseRect(input_.screenSize), press)) ads_.Close();
    if (Inside(AdSkipRect(input_.screenSize), press)) ads_.Skip();
  }
}

}  // namespace nf
