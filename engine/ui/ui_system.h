// UISystem: lays the screen UI out, routes pointer presses to it and gathers what it
// draws. A press goes to the topmost raycast-target graphic under the pointer (the
// last drawn), and from there to the nearest button, slider or scroll bar among its
// parents; a graphic with none above it (a panel) swallows the press. Layout and hit
// testing need no GL, so scripts click buttons by path in headless runs too.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/frame_system.h"
#include "engine/core/object.h"
#include "engine/core/status.h"
#include "engine/render/font.h"
#include "engine/render/screen_rect.h"
#include "engine/render/ui_batch.h"

namespace nf {

class Canvas;
class GameObject;
class Graphic;
class Input;
class RectTransform;
class World;

// A rectangle laid out on screen: its pixels before rotation, and how it is turned.
struct UiPlacement {
  ScreenRect rect;
  Vector2 pivot{0.5f, 0.5f};
  float rotation = 0;  // degrees counter-clockwise, accumulated from the parents
  float pixelsPerUnit = 1;
  bool Contains(Vector2 point) const;
};

class UISystem final : public FrameSystem {
 public:
  explicit UISystem(Input& input);
  ~UISystem() override;

  void ProcessInput(World& world) override;

  // Where `object` sits on screen; nullopt when it is not under an active canvas.
  std::optional<UiPlacement> PlacementOf(const GameObject& object) const;
  // The topmost raycast-target graphic under `point` (pixels), or nullptr.
  Graphic* Raycast(World& world, Vector2 point) const;
  // Clicks the button at `path` as a player would: a press and a release at its centre.
  // Fails (naming the path) when there is no active, interactable button there, or when
  // something else lies on top of it.
  Status ClickByPath(World& world, std::string_view path);

  // While `blocked` answers true (something covers the whole screen, such as a shown
  // ad), presses do not reach the UI.
  void SetPointerBlocker(std::function<bool()> blocked) { pointerBlocked_ = std::move(blocked); }

  // Adds every visible element, canvas by canvas in sorting order, to `batch`.
  void BuildBatch(World& world, UiBatch& batch) const;
  const Font* font() const { return font_.get(); }

 private:
  struct Pointer {
    Vector2 position;
    bool down;
    bool up;
  };
  std::vector<Canvas*> CanvasesInOrder(World& world) const;
  void Press(World& world, Vector2 point);
  void Release(World& world, Vector2 point);
  void Drag(World& world, Vector2 point);
  void DrawTree(const GameObject& object, UiBatch& batch) const;

  Input& input_;
  std::shared_ptr<Font> font_;
  Ref<GameObject> pressed_;  // the control a press began on, until released
  std::function<bool()> pointerBlocked_;
};

}  // namespace nf
