// Canvas: the root of a UI tree. A screen-space canvas scales its reference resolution
// to the window, blending between matching the width and the height, so a layout made
// for a landscape phone holds on desktop windows too, and keeps the UI inside the
// display's safe area; screen canvases draw over the scene in sortingOrder, later ones
// on top. A world-space canvas is a flat panel in the scene, such as the bar over an
// enemy's head: its elements are drawn by the cameras, hidden by what stands in front of
// them, and take no presses.
#pragma once

#include "engine/core/component.h"
#include "engine/core/field_codec.h"
#include "engine/core/math.h"

namespace nf {

enum class CanvasRenderMode {
  ScreenSpaceOverlay,  // over the scene, in canvas units scaled to the window
  // In the scene on the object's local XY plane, read looking along the object's +Z (a
  // panel turned as the camera is faces it). The canvas's own RectTransform gives the
  // panel's size (sizeDelta) and which point of it lies at the object's origin (pivot);
  // without one it is a unit square about the origin. A canvas unit is one unit of the
  // object's transform, so its scale sizes the panel in metres. Text is laid out at one
  // font pixel per unit: a canvas that shows text uses small units (a scale of 0.01).
  WorldSpace,
};

class Canvas final : public Behaviour {
 public:
  CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
  // Screen space: the size a layout is made for, canvas units.
  Vector2 referenceResolution{1280, 720};
  // Screen space: 0 scales by the width, 1 by the height, in between a blend of the two.
  float matchWidthOrHeight = 0.5f;
  // Screen space: the drawing order among screen canvases.
  int sortingOrder = 0;
  // World space: nearer the main camera than this many metres, the panel shrinks with
  // the distance, keeping the size on screen it has at this distance, so that a bar
  // over an enemy at arm's length does not fill the view; 0: it never shrinks.
  float shrinkWithin = 0;

  // Pixels per canvas unit for a screen of `screenSize` pixels.
  float ScaleFactor(Vector2 screenSize) const;
};

// Scene data: "ScreenSpaceOverlay" or "WorldSpace".
template <>
struct FieldCodec<CanvasRenderMode> {
  static Status Read(CanvasRenderMode& value, const Json& j, LoadContext& context);
  static void Remap(CanvasRenderMode&, const RemapTable&) {}
};

}  // namespace nf
