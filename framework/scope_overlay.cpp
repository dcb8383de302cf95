#include "framework/scope_overlay.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "framework/crosshair.h"
#include "framework/third_person_camera.h"

namespace nf {

namespace {

// Far beyond any screen's edge, canvas units: the bars around the view reach this far.
constexpr float kFar = 8 * ScopeOverlay::kScreenUnits;
// Canvas units each piece of the surround overlaps its neighbours by, so no seam shows.
constexpr float kOverlap = 2;

// Where one rectangle of the scope sits in its parent, canvas units with +y down.
struct Box {
  Vector2 anchor{0.5f, 0.5f};  // the point of the parent (shares from its top left) it hangs from
  Vector2 pivot{0.5f, 0.5f};   // the point of the box (shares from its top left) placed there
  Vector2 position{0};         // offset of the pivot from the anchor
  Vector2 size{0};
  float rotation = 0;          // degrees counter-clockwise about the pivot
};

GameObject& AddBox(World& world, Transform& parent, std::string name, const Box& box, Color color) {
  GameObject& object = world.CreateGameObject(std::move(name), &parent);
  auto& rect = object.AddComponent<RectTransform>();
  rect.anchorMin = rect.anchorMax = box.anchor;
  rect.pivot = box.pivot;
  rect.anchoredPosition = box.position;
  rect.sizeDelta = box.size;
  rect.rotation = box.rotation;
  auto& image = object.AddComponent<Image>();
  image.color = color;
  image.raycastTarget = false;  // the scope takes no presses: firing and the HUD go on under it
  return object;
}

}  // namespace

bool ScopeOverlay::IsShown() const { return Overlay && Overlay->activeSelf(); }

void ScopeOverlay::Awake() {
  camera_ = GetComponent<ThirdPersonCamera>();
  crosshair_ = GetComponent<Crosshair>();
  if (!Overlay) Overlay = &BuildOverlay();
  Overlay->SetActive(false);
}

void ScopeOverlay::LateUpdate() { Show(Wanted()); }

void ScopeOverlay::OnDisable() { Show(false); }

bool ScopeOverlay::Wanted() const {
  const ThirdPersonCamera* camera = camera_.get();
  if (!camera || !camera->IsScoping()) return false;
  const Crosshair* crosshair = crosshair_.get();
  return !crosshair || crosshair->enabled();
}

void ScopeOverlay::Show(bool shown) {
  if (Overlay && Overlay->activeSelf() != shown) Overlay->SetActive(shown);
  if (ViewModel && ViewModel->activeSelf() == shown) ViewModel->SetActive(!shown);
  if (Crosshair* crosshair = crosshair_.get()) crosshair->SetCovered(shown);
}

GameObject& ScopeOverlay::BuildOverlay() {
  GameObject& root = world().CreateGameObject("Scope Overlay", &transform());
  root.SetActive(false);
  auto& canvas = root.AddComponent<Canvas>();
  // Scaled by the screen's height alone, so the view stays round on any screen.
  canvas.referenceResolution = {kScreenUnits, kScreenUnits};
  canvas.matchWidthOrHeight = 1;
  canvas.sortingOrder = SortingOrder;

  const float radius = std::clamp(ViewDiameter, 0.1f, 1.0f) * kScreenUnits / 2;
  GameObject& sight = world().CreateGameObject("Sight", &root.transform());
  sight.AddComponent<RectTransform>().sizeDelta = Vector2(2 * radius);

  // The surround: the rim first, the black over all of it but the rim's ring.
  const float rim = std::clamp(RimWidth, 0.0f, radius / 2);
  if (rim > 0) AddRoundEdge(sight.transform(), radius - rim, rim + kOverlap, RimColor);
  AddRoundEdge(sight.transform(), radius, radius * (std::numbers::sqrt2_v<float> - 1) + kOverlap, SurroundColor);
  // Beyond the view's square, four bars reach past the screen's edges.
  const Box bars[] = {
      {{0, 0.5f}, {1, 0.5f}, {kOverlap, 0}, {kFar, kFar}, 0},
      {{1, 0.5f}, {0, 0.5f}, {-kOverlap, 0}, {kFar, kFar}, 0},
      {{0.5f, 0}, {0.5f, 1}, {0, kOverlap}, {2 * radius, kFar}, 0},
      {{0.5f, 1}, {0.5f, 0}, {0, -kOverlap}, {2 * radius, kFar}, 0},
  };
  for (const Box& bar : bars) AddBox(world(), sight.transform(), "Surround", bar, SurroundColor);

  AddReticle(sight.transform(), radius);
  return root;
}

void ScopeOverlay::AddRoundEdge(Transform& sight, float radius, float depth, Color color) {
  // One slab per side, its inner edge tangent to the circle: within its side's share of
  // the turn, everything farther out than that edge and nearer than `depth` beyond it
  // is covered, so the slabs leave a polygon hole that hugs the circle. Each is long
  // enough along the tangent to meet its neighbours out to its far edge.
  const float step = 2 * std::numbers::pi_v<float> / kRoundViewSides;
  const float length = 2 * ((radius + depth) * std::tan(step / 2) + kOverlap);
  for (int side = 0; side < kRoundViewSides; ++side) {
    const float angle = step * static_cast<float>(side);
    Box slab;
    slab.pivot = {0, 0.5f};
    slab.position = radius * Vector2(std::cos(angle), std::sin(angle));
    slab.size = {depth, length};
    slab.rotation = -angle * 180 / std::numbers::pi_v<float>;  // turns its +x outward (screen y runs down)
    AddBox(world(), sight, "Edge", slab, color);
  }
}

void ScopeOverlay::AddReticle(Transform& sight, float radius) {
  const float line = std::max(LineWidth, 0.0f);
  const float post = std::max(PostWidth, 0.0f);
  const float start = std::clamp(PostStart, 0.0f, 1.0f) * radius;
  // The thin cross hairs across the whole view.
  AddBox(world(), sight, "Cross Hair", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {2 * radius, line}, 0}, ReticleColor);
  AddBox(world(), sight, "Cross Hair", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {line, 2 * radius}, 0}, ReticleColor);
  // The posts, from `start` out to the rim: right, left, down, up.
  const float postLength = radius - start;
  const Box posts[] = {
      {{0.5f, 0.5f}, {0, 0.5f}, {start, 0}, {postLength, post}, 0},
      {{0.5f, 0.5f}, {1, 0.5f}, {-start, 0}, {postLength, post}, 0},
      {{0.5f, 0.5f}, {0.5f, 0}, {0, start}, {post, postLength}, 0},
      {{0.5f, 0.5f}, {0.5f, 1}, {0, -start}, {post, postLength}, 0},
  };
  for (const Box& p : posts) AddBox(world(), sight, "Post", p, ReticleColor);
  // Range ticks across the thin arms, evenly spaced between the centre and the posts.
  const int ticks = std::clamp(TicksPerArm, 0, 10);
  const float tick = std::max(TickLength, 0.0f);
  for (int k = 1; k <= ticks; ++k) {
    const float at = start * static_cast<float>(k) / static_cast<float>(ticks + 1);
    for (float sign : {1.0f, -1.0f}) {
      AddBox(world(), sight, "Tick", {{0.5f, 0.5f}, {0.5f, 0.5f}, {sign * at, 0}, {line, tick}, 0}, ReticleColor);
      AddBox(world(), sight, "Tick", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, sign * at}, {tick, line}, 0}, ReticleColor);
    }
  }
  if (DotSize > 0) {
    AddBox(world(), sight, "Dot", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, Vector2(DotSize), 0}, DotColor);
  }
}

}  // namespace nf
