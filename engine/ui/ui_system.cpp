/*
 * Lays out canvas trees as rectangles, then uses that layout for hit testing and for drawing. A
 * rectangle is worked out from its parent's, starting at an enabled canvas: Place climbs up to
 * find that canvas, while DrawTree carries placements down. ProcessInput turns mouse and touch
 * events into Press, Drag and Release, which share one held control, pressed_. Raycast and
 * DrawTree must walk roots, objects and children in the same order, since the last graphic drawn
 * is the one that takes the press. BuildBatch adds the screen canvases first, then the world-space
 * ones, each on its own plane.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace nf {
namespace {

// Turns `point` about `centre` by `degrees` counter-clockwise on a screen whose y grows down.
Vector2 RotateOnScreen(Vector2 point, Vector2 centre, float degrees) {
  // The signs are those of a clockwise turn in y-up maths, because y grows down here. For 90
  // degrees an offset of (1, 0) becomes (0, -1), which is straight up on screen.
  float radians = glm::radians(degrees);
  float c = std::cos(radians);
  float s = std::sin(radians);
  Vector2 d = point - centre;
  return centre + Vector2(d.x * c + d.y * s, -d.x * s + d.y * c);
}

// The control that handles a press on `object`: the nearest among it and its parents.
Behaviour* ControlOf(GameObject& object) {
  // The climb starts at the object itself, and on one object a button wins over a slider and a
  // slider over a scroll bar. Enabled state is not looked at here, so a disabled control still
  // claims the press instead of passing it to a parent; callers check the state afterwards.
  for (Transform* t = &object.transform(); t; t = t->parent()) {
    GameObject& o = t->gameObject();
    if (auto* button = o.GetComponent<Button>()) return button;
    if (auto* slider = o.GetComponent<Slider>()) return slider;
    if (auto* scrollbar = o.GetComponent<Scrollbar>()) return scrollbar;
  }
  return nullptr;
}

// Maps case by case rather than by a cast, so the two enums need not share an order. A number
// outside the enum ends up as None.
FillMethod ToFill(ImageFill fill) {
  switch (fill) {
    case ImageFill::None: return FillMethod::None;
    case ImageFill::Horizontal: return FillMethod::Horizontal;
    case ImageFill::Vertical: return FillMethod::Vertical;
    case ImageFill::Radial360: return FillMethod::Radial360;
  }
  return FillMethod::None;
}

// Font size is scaled to pixels and kept within 1–512: size 24 at 1.5 pixels per unit gives 36.
// The anchor is split by position in the enum, three per row: MiddleRight is 5, so 5 % 3 = 2 picks
// Right and 5 / 3 = 1 picks Middle. Reordering TextAnchor would break this.
TextStyle StyleOf(const Text& text, float pixelsPerUnit) {
  TextStyle style;
  style.size = std::clamp(static_cast<int>(std::lround(static_cast<float>(text.fontSize) * pixelsPerUnit)), 1, 512);
  int anchor = static_cast<int>(text.alignment);
  constexpr TextAlign kColumns[] = {TextAlign::Left, TextAlign::Center, TextAlign::Right};
  constexpr TextVerticalAlign kRows[] = {TextVerticalAlign::Top, TextVerticalAlign::Middle, TextVerticalAlign::Bottom};
  style.align = kColumns[anchor % 3];
  style.verticalAlign = kRows[std::clamp(anchor / 3, 0, 2)];
  style.wrap = text.wrap;
  return style;
}

}  // namespace

// Turns the point back by the rotation instead of turning the rectangle, so the test stays a plain
// comparison with upright edges. The pivot is a fraction of the rectangle, hence the conversion to
// pixels. Points exactly on an edge count as inside.
bool UiPlacement::Contains(Vector2 point) const {
  Vector2 centre(rect.x + pivot.x * rect.width, rect.y + pivot.y * rect.height);
  Vector2 local = rotation == 0 ? point : RotateOnScreen(point, centre, -rotation);
  return local.x >= rect.x && local.x <= rect.x + rect.width && local.y >= rect.y && local.y <= rect.y + rect.height;
}

// A font that fails to load is not fatal: font_ stays null, DrawTree leaves out the texts, and
// images, layout and presses work as before.
UISystem::UISystem(Input& input) : input_(input) {
  if (Result<std::shared_ptr<Font>> loaded = Font::Load(Font::kDefaultPath)) font_ = *loaded;
}

UISystem::~UISystem() = default;

std::optional<UiPlacement> UISystem::PlacementOf(const GameObject& object) const {
  return Place(object, CanvasRenderMode::ScreenSpaceOverlay);
}

std::optional<UiPlacement> UISystem::WorldPlacementOf(const GameObject& object) const {
  return Place(object, CanvasRenderMode::WorldSpace);
}

// A world canvas is laid out around its own pivot: size 4 by 2 with pivot (0.5, 0.5) gives the
// rectangle (-2, -1, 4, 2), and without a RectTransform it is a centred unit square. Its
// pixelsPerUnit stays 1, as the world matrix does the scaling. A screen canvas covers the whole
// screen whatever its RectTransform says. A canvas of the other mode gives nullopt, which keeps
// the two kinds of layout apart.
std::optional<UiPlacement> UISystem::CanvasPlacement(const GameObject& object, CanvasRenderMode mode) const {
  const Canvas* canvas = object.GetComponent<Canvas>();
  if (!canvas || !canvas->enabled() || canvas->renderMode != mode) return std::nullopt;
  UiPlacement root;
  if (mode == CanvasRenderMode::WorldSpace) {
    const RectTransform* rt = object.GetComponent<RectTransform>();
    Vector2 size = rt ? glm::max(rt->sizeDelta, Vector2(0)) : Vector2(1);
    root.pivot = rt ? rt->pivot : Vector2(0.5f);
    root.rect = {-root.pivot.x * size.x, -root.pivot.y * size.y, size.x, size.y};
  } else {
    root.rect = {0, 0, input_.screenSize.x, input_.screenSize.y};
    root.pixelsPerUnit = canvas->ScaleFactor(input_.screenSize);
  }
  return root;
}

// Anchors pick a box inside the parent, sizeDelta grows it, and the pivot is placed relative to
// that box. In an 800 by 600 parent at the origin with 2 pixels per unit, anchors and pivot at the
// centre, sizeDelta (100, 40) and anchoredPosition (10, 0) give a 200 by 80 rectangle whose pivot
// is at (420, 300), so its corner is at (320, 260). An object without a RectTransform takes over
// its parent's whole rectangle.
UiPlacement UISystem::PlaceIn(const GameObject& object, const UiPlacement& outer) {
  const RectTransform* rt = object.GetComponent<RectTransform>();
  if (!rt) return UiPlacement{outer.rect, Vector2(0.5f), outer.rotation, outer.pixelsPerUnit};

  const ScreenRect& p = outer.rect;
  float s = outer.pixelsPerUnit;
  Vector2 boxMin(p.x + rt->anchorMin.x * p.width, p.y + rt->anchorMin.y * p.height);
  Vector2 boxMax(p.x + rt->anchorMax.x * p.width, p.y + rt->anchorMax.y * p.height);
  // The object's own transform scale counts as well, so scaling a panel to 0 hides it.
  Vector2 scale = rt->scale * Vector2(object.transform().localScale());
  // With stretched anchors the box already has a size and sizeDelta adds to it, so -20 leaves a
  // margin: 800 wide becomes 780 at one pixel per unit.
  Vector2 size = (boxMax - boxMin + rt->sizeDelta * s) * scale;
  // A negative sizeDelta can exceed the box; the size then stops at zero rather than turning the
  // rectangle inside out.
  size = glm::max(size, Vector2(0));
  Vector2 pivotAt = boxMin + (boxMax - boxMin) * rt->pivot + rt->anchoredPosition * s;
  UiPlacement placement;
  placement.rect = {pivotAt.x - rt->pivot.x * size.x, pivotAt.y - rt->pivot.y * size.y, size.x, size.y};
  placement.pivot = rt->pivot;
  placement.rotation = outer.rotation + rt->rotation;
  // One number has to serve both axes, so the larger scale is used. Children's offsets and sizes
  // and the text's font size all follow it.
  placement.pixelsPerUnit = s * std::max(scale.x, scale.y);
  return placement;
}

// Climbs until the nearest enabled canvas, then applies PlaceIn on the way back down. That canvas
// decides the result: if it is of the other mode, the object has no placement, even when a canvas
// further out would match. A disabled canvas is treated as an ordinary object. Running out of
// parents means there is no canvas at all.
std::optional<UiPlacement> UISystem::Place(const GameObject& object, CanvasRenderMode mode) const {
  if (!object.activeInHierarchy()) return std::nullopt;
  if (const Canvas* canvas = object.GetComponent<Canvas>(); canvas && canvas->enabled()) {
    return CanvasPlacement(object, mode);
  }
  const Transform* parent = object.transform().parent();
  if (!parent) return std::nullopt;
  std::optional<UiPlacement> outer = Place(parent->gameObject(), mode);
  if (!outer) return std::nullopt;
  return PlaceIn(object, *outer);
}

UISystem::RootCanvases UISystem::FindRootCanvases(World& world) {
  RootCanvases roots;
  for (Canvas* canvas : world.FindObjectsOfType<Canvas>()) {
    if (!canvas->enabled()) continue;
    const Transform* parent = canvas->transform().parent();
    // Nested canvases are reached through the tree of the outer one, so listing them as roots
    // would draw them twice. The search starts at the parent so that the canvas cannot find
    // itself.
    if (parent && parent->gameObject().GetComponentInParent<Canvas>()) continue;
    (canvas->renderMode == CanvasRenderMode::WorldSpace ? roots.world : roots.screen).push_back(canvas);
  }
  // The sort is stable, so canvases with equal sortingOrder keep the order they were found in.
  std::stable_sort(roots.screen.begin(), roots.screen.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return roots;
}

// Without a main camera all distances are 0, and the stable sort then leaves the canvases in their
// given order.
std::vector<UISystem::WorldCanvas> UISystem::FarToNear(World& world, const std::vector<Canvas*>& canvases) {
  std::vector<WorldCanvas> sorted;
  if (canvases.empty()) return sorted;
  const Camera* camera = RenderSystem::MainCamera(world);
  const Vector3 eye = camera ? camera->transform().position() : Vector3(0);
  sorted.reserve(canvases.size());
  for (Canvas* canvas : canvases) {
    sorted.push_back({canvas, camera ? Distance(canvas->transform().position(), eye) : 0.0f});
  }
  std::stable_sort(sorted.begin(), sorted.end(), [](const WorldCanvas& a, const WorldCanvas& b) { return a.distance > b.distance; });
  return sorted;
}

Graphic* UISystem::Raycast(World& world, Vector2 point) const {
  Graphic* topmost = nullptr;
  // The lambda takes itself as an argument so that it can recurse. It visits a parent before its
  // children and earlier siblings before later ones, as DrawTree does, and each hit overwrites the
  // previous one, leaving the last drawn. Children are visited even when the point misses the
  // parent, because they may stick out of it.
  auto visit = [&](auto& self, const GameObject& object) -> void {
    if (!object.activeInHierarchy()) return;
    for (Graphic* graphic : object.GetComponents<Graphic>()) {
      if (!graphic->enabled() || !graphic->raycastTarget) continue;
      std::optional<UiPlacement> placement = PlacementOf(object);
      if (placement && placement->Contains(point)) topmost = graphic;
    }
    for (int i = 0; i < object.transform().childCount(); ++i) self(self, object.transform().GetChild(i)->gameObject());
  };
  for (Canvas* canvas : FindRootCanvases(world).screen) visit(visit, canvas->gameObject());
  return topmost;
}

void UISystem::Press(World& world, Vector2 point) {
  pressed_.reset();
  Graphic* hit = Raycast(world, point);
  Behaviour* control = hit ? ControlOf(hit->gameObject()) : nullptr;
  if (!control || !control->isActiveAndEnabled()) return;
  if (auto* button = dynamic_cast<Button*>(control)) {
    if (!button->interactable) return;
    button->pressed_ = true;
  } else if (auto* slider = dynamic_cast<Slider*>(control); slider && !slider->interactable) {
    return;
  } else if (auto* scrollbar = dynamic_cast<Scrollbar*>(control); scrollbar && !scrollbar->interactable) {
    return;
  }
  // The object is held rather than the control, so Drag and Release look the component up again
  // and first check that the reference still gives an object.
  pressed_ = &control->gameObject();
  // A press counts as a first drag, so a slider or scroll bar jumps to the pointer without waiting
  // for it to move. For a button this does nothing.
  Drag(world, point);
}

void UISystem::Drag(World&, Vector2 point) {
  GameObject* object = pressed_.get();
  if (!object) return;
  std::optional<UiPlacement> placement = PlacementOf(*object);
  if (!placement || placement->rect.width <= 0) return;
  // The share of the width is clamped, so dragging beyond an end holds the value there. For a
  // slider from 0 to 10 that starts at x = 100 and is 200 wide, a pointer at 150 gives 0.25 and so
  // 2.5. The width check above prevents a division by zero.
  float along = glm::clamp((point.x - placement->rect.x) / placement->rect.width, 0.0f, 1.0f);
  if (auto* slider = object->GetComponent<Slider>()) slider->SetValue(slider->minValue + along * (slider->maxValue - slider->minValue));
  if (auto* scrollbar = object->GetComponent<Scrollbar>()) scrollbar->SetValue(along);
}

// The button is clicked only if the pointer is still over it, so sliding off before letting go
// cancels the click. The held control and the pressed flag are cleared before Click, so the called
// code finds no press in progress.
void UISystem::Release(World& world, Vector2 point) {
  GameObject* object = pressed_.get();
  pressed_.reset();
  if (!object) return;
  auto* button = object->GetComponent<Button>();
  if (!button) return;
  button->pressed_ = false;
  Graphic* hit = Raycast(world, point);
  if (hit && ControlOf(hit->gameObject()) == button && button->interactable && button->isActiveAndEnabled()) {
    button->Click();
  }
}

void UISystem::ProcessInput(World& world) {
  if (pointerBlocked_ && pointerBlocked_()) {
    pressed_.reset();
    return;
  }
  // Press, drag and release are handled in this order so that a button pressed and released within
  // one frame is still clicked.
  if (input_.GetMouseButtonDown(MouseButton::Left)) Press(world, input_.mousePosition());
  // A still mouse sends no drag, so a value set by code while the button is held is not pulled
  // back to the pointer.
  if (input_.GetMouseButton(MouseButton::Left) && input_.mouseDelta() != Vector2(0)) Drag(world, input_.mousePosition());
  if (input_.GetMouseButtonUp(MouseButton::Left)) Release(world, input_.mousePosition());
  for (const Touch& touch : input_.touches()) {
    if (touch.phase == TouchPhase::Began) Press(world, touch.position);
    if (touch.phase == TouchPhase::Moved) Drag(world, touch.position);
    if (touch.phase == TouchPhase::Ended) Release(world, touch.position);
  }
}

Status UISystem::ClickByPath(World& world, std::string_view path) {
  GameObject* object = world.FindByPath(path);
  if (!object) return Status::Error("no object at " + std::string(path));
  return ClickButtonOf(world, *object);
}

namespace {

// Appends `path` to a ", "-separated list.
void AppendPath(std::string& list, const std::string& path) {
  if (!list.empty()) list += ", ";
  list += path;
}

}  // namespace

Status UISystem::ClickByName(World& world, std::string_view name) {
  std::vector<GameObject*> clickable;
  std::string clickablePaths;
  std::string notClickablePaths;  // active buttons of that name that take no presses
  // The search does not stop at the first match: a second one makes the name ambiguous, and the
  // error then lists the paths to choose from.
  for (Button* button : world.FindObjectsOfType<Button>()) {
    GameObject& object = button->gameObject();
    if (object.name != name || !button->enabled()) continue;
    if (button->interactable) {
      clickable.push_back(&object);
      AppendPath(clickablePaths, object.path());
    } else {
      AppendPath(notClickablePaths, object.path());
    }
  }
  std::string quoted = "\"";
  quoted += name;
  quoted += '"';
  if (clickable.empty()) {
    std::string message = "no active clickable object named ";
    message += quoted;
    if (!notClickablePaths.empty()) message += " (not interactable: " + notClickablePaths + ")";
    return Status::Error(message);
  }
  if (clickable.size() > 1) {
    std::string message = std::to_string(clickable.size());
    message += " active clickable objects are named ";
    message += quoted;
    message += ": ";
    message += clickablePaths;
    message += "; click one by its path";
    return Status::Error(message);
  }
  return ClickButtonOf(world, *clickable.front());
}

// Checks what would stop a player, then calls Click directly, so neither the held control nor the
// pressed flag is touched. The raycast result goes through ControlOf, so a graphic on a child of
// the button counts as the button itself, while one belonging to another control or a plain panel
// counts as covering it.
Status UISystem::ClickButtonOf(World& world, GameObject& object) {
  const std::string name = object.path();
  auto* button = object.GetComponent<Button>();
  if (!button) return Status::Error(name + " is not a button");
  if (pointerBlocked_ && pointerBlocked_()) return Status::Error("the button " + name + " is covered by a full-screen overlay");
  if (!object.activeInHierarchy() || !button->enabled()) return Status::Error("the button " + name + " is not active");
  if (!button->interactable) return Status::Error("the button " + name + " is not interactable");
  std::optional<UiPlacement> placement = PlacementOf(object);
  if (!placement) return Status::Error("the button " + name + " is not under an active canvas");
  Vector2 centre(placement->rect.x + placement->rect.width / 2, placement->rect.y + placement->rect.height / 2);
  Graphic* hit = Raycast(world, centre);
  Behaviour* control = hit ? ControlOf(hit->gameObject()) : nullptr;
  if (control != button) {
    return Status::Error("the button " + name + " is covered by " + (hit ? hit->gameObject().path() : std::string("nothing that takes presses")));
  }
  button->Click();
  return Status::Ok();
}

void UISystem::DrawTree(const GameObject& object, const UiPlacement& placement, CanvasRenderMode mode, UiBatch& batch) const {
  // Images and texts on one object are added in component order, so a later component draws over
  // an earlier one.
  for (const auto& component : object.components()) {
    if (auto* image = dynamic_cast<const Image*>(component.get()); image && image->enabled()) {
      UiQuad quad;
      quad.rect = placement.rect;
      quad.color = image->color;
      quad.texture = image->texture.texture;
      if (auto* button = object.GetComponent<Button>()) {
        // The tint multiplies the image's own colour. Not being interactable takes precedence over
        // being pressed.
        quad.color *= !button->interactable ? button->disabledColor : button->isPressed() ? button->pressedColor : button->normalColor;
      }
      quad.rotation = placement.rotation;
      quad.pivot = placement.pivot;
      quad.fill = ToFill(image->fillMethod);
      quad.fillAmount = image->fillAmount();
      quad.fillOrigin = image->fillOrigin;
      quad.fillClockwise = image->fillClockwise;
      batch.AddQuad(quad);
    } else if (auto* text = dynamic_cast<const Text*>(component.get()); text && text->enabled() && font_) {
      batch.AddText(*font_, UiText{text->text, StyleOf(*text, placement.pixelsPerUnit), text->color, placement.rect});
    }
  }
  for (int i = 0; i < object.transform().childCount(); ++i) {
    const GameObject& child = object.transform().GetChild(i)->gameObject();
    if (!child.activeInHierarchy()) continue;
    // A canvas inside the tree lays its own tree out afresh.
    const Canvas* nested = child.GetComponent<Canvas>();
    // A nested canvas of the other mode gets no placement, so its whole subtree is left out here.
    std::optional<UiPlacement> inner = nested && nested->enabled() ? CanvasPlacement(child, mode) : PlaceIn(child, placement);
    if (inner) DrawTree(child, *inner, mode, batch);
  }
}

void UISystem::BuildBatch(World& world, UiBatch& batch) const {
  RootCanvases roots = FindRootCanvases(world);
  for (Canvas* canvas : roots.screen) {
    std::optional<UiPlacement> root = CanvasPlacement(canvas->gameObject(), CanvasRenderMode::ScreenSpaceOverlay);
    if (root) DrawTree(canvas->gameObject(), *root, CanvasRenderMode::ScreenSpaceOverlay, batch);
  }
  for (const auto& [canvas, distance] : FarToNear(world, roots.world)) {
    std::optional<UiPlacement> root = CanvasPlacement(canvas->gameObject(), CanvasRenderMode::WorldSpace);
    if (!root) continue;
    float shrink = 1;
    // Closer than shrinkWithin, the panel shrinks in proportion to the distance: at 1 with
    // shrinkWithin 2 the factor is 0.5. The small floor keeps the matrix from collapsing at
    // distance 0. With shrinkWithin at 0 the condition is never true, so there is no division by
    // zero.
    if (distance < canvas->shrinkWithin) shrink = std::max(distance, 1e-3f) / canvas->shrinkWithin;
    Matrix4 worldFromCanvas = canvas->transform().localToWorldMatrix();
    // Columns 0 and 1 are the canvas's x and y axes. The translation column is left alone, so the
    // panel shrinks about its pivot.
    worldFromCanvas[0] *= shrink;
    worldFromCanvas[1] *= -shrink;  // canvas units run y down, the object's local y up
    batch.SetWorldPlane(UiWorldPlane{worldFromCanvas, canvas->gameObject().layer});
    DrawTree(canvas->gameObject(), *root, CanvasRenderMode::WorldSpace, batch);
  }
  // Clears the last canvas's plane so that it does not carry over to whatever is added to the
  // batch next.
  batch.SetWorldPlane(std::nullopt);
}

}  // namespace nf
