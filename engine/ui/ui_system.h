// UISystem: lays the UI out, routes pointer presses to the screen UI and gathers what
// both the screen and the world-space canvases draw. A press goes to the topmost
// raycast-target graphic under the pointer (the last drawn), and from there to the
// nearest button, slider or scroll bar among its parents; a graphic with none above it
// (a panel) swallows the press. Layout and hit testing need no GL, so scripts click
// buttons by path in headless runs too; world-space canvases are only laid out when a
// frame is drawn, so headless runs never pay for them.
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
enum class CanvasRenderMode;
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

  // Where `object` sits on screen; nullopt when it is not under an active screen canvas.
  std::optional<UiPlacement> PlacementOf(const GameObject& object) const;
  // Where `object` sits on its world-space canvas, in canvas units from the canvas's
  // origin (x right, y down); nullopt when it is not under an active world canvas.
  std::optional<UiPlacement> WorldPlacementOf(const GameObject& object) const;
  // The topmost raycast-target graphic under `point` (pixels), or nullptr.
  Graphic* Raycast(World& world, Vector2 point) const;
  // Clicks the button at `path` as a player would: a press and a release at its centre.
  // Fails (naming the path) when there is no active, interactable button there, or when
  // something else lies on top of it.
  Status ClickByPath(World& world, std::string_view path);
  // Clicks the one active, interactable button named `name` wherever it is in the loaded
  // scenes (those kept across loads too). Fails when there is none — naming any inactive
  // or not interactable button of that name — or when several are, naming every path.
  Status ClickByName(World& world, std::string_view name);

  // While `blocked` answers true (something covers the whole screen, such as a shown
  // ad), presses do not reach the UI.
  void SetPointerBlocker(std::function<bool()> blocked) { pointerBlocked_ = std::move(blocked); }

  // Adds every visible element to `batch`: the screen canvases' canvas by canvas in
  // sorting order, then the world canvases' on their planes, from the farthest from the
  // main camera to the nearest, so that nearer panels blend over farther ones.
  void BuildBatch(World& world, UiBatch& batch) const;
  const Font* font() const { return font_.get(); }

 private:
  // A press and a release at the centre of `object`'s button, if a player could press it.
  Status ClickButtonOf(World& world, GameObject& object);

  struct Pointer {
    Vector2 position;
    bool down;
    bool up;
  };
  // The active, enabled canvases not inside another (which draw as part of it): the
  // screen ones in sorting order, and the world-space ones.
  struct RootCanvases {
    std::vector<Canvas*> screen;
    std::vector<Canvas*> world;
  };
  static RootCanvases FindRootCanvases(World& world);
  // A world canvas and how far it lies from the main camera, metres (0 without one).
  struct WorldCanvas {
    Canvas* canvas;
    float distance;
  };
  static std::vector<WorldCanvas> FarToNear(World& world, const std::vector<Canvas*>& canvases);
  // The rectangle of a canvas of `mode` on `object`; nullopt when it has none enabled.
  std::optional<UiPlacement> CanvasPlacement(const GameObject& object, CanvasRenderMode mode) const;
  // Where `object` sits inside its parent's placement `outer`.
  static UiPlacement PlaceIn(const GameObject& object, const UiPlacement& outer);
  std::optional<UiPlacement> Place(const GameObject& object, CanvasRenderMode mode) const;
  void Press(World& world, Vector2 point);
  void Release(World& world, Vector2 point);
  void Drag(World& world, Vector2 point);
  // Adds `object`, laid out at `placement`, and its active children to `batch`.
  void DrawTree(const GameObject& object, const UiPlacement& placement, CanvasRenderMode mode, UiBatch& batch) const;

  Input& input_;
  std::shared_ptr<Font> font_;
  Ref<GameObject> pressed_;  // the control a press began on, until released
  std::function<bool()> pointerBlocked_;
};

}  // namespace nf
