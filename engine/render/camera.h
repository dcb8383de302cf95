// Camera: a view of the scene from its object, looking along the object's forward axis.
// The render system draws every enabled camera on an active object, in increasing
// depth, each into its viewport rectangle; RenderSystem::MainCamera finds the one the
// game means by "the camera". Its fields keep their values headless.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/field_codec.h"
#include "engine/core/math.h"
#include "engine/render/render_frame.h"

namespace nf {

class Camera final : public Behaviour {
 public:
  float fieldOfView = 60;       // vertical, degrees, 1–179
  float nearClipPlane = 0.3f;   // metres, > 0
  float farClipPlane = 1000;    // metres, > nearClipPlane; nothing beyond it is drawn (the sky is)
  float depth = 0;              // cameras draw in increasing depth; equal depths keep scene order
  CameraClear clearFlags = CameraClear::Skybox;  // what is cleared before this camera draws
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};  // SolidColor clear, and Skybox without a sky
  std::uint32_t cullingMask = 0xFFFFFFFFu;        // bit n set: draws objects on layer n
  ViewportRect rect;  // fractions of the screen from its bottom left, each 0–1

  // What the renderer needs of this camera this frame (the limits above applied).
  RenderCamera ToRenderCamera() const;
  // World to clip space for a screen of `screenPixels`.
  Matrix4 ViewProjection(Vector2 screenPixels) const;
  // A world point in screen pixels from the top left (as the screen UI measures), with
  // z the distance in metres in front of the camera (negative behind it).
  Vector3 WorldToScreenPoint(Vector3 world, Vector2 screenPixels) const;
};

// Scene data: "Skybox", "SolidColor", "DepthOnly" or "Nothing".
template <>
struct FieldCodec<CameraClear> {
  static Status Read(CameraClear& value, const Json& j, LoadContext& context);
  static void Remap(CameraClear&, const RemapTable&) {}
};

// Scene data: [x, y, width, height], fractions of the screen from its bottom left.
template <>
struct FieldCodec<ViewportRect> {
  static Status Read(ViewportRect& value, const Json& j, LoadContext& context);
  static void Remap(ViewportRect&, const RemapTable&) {}
};

}  // namespace nf
