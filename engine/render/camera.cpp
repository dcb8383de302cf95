/*
 * Turns a camera's scene fields into the values the renderer draws with, and maps world points to
 * the screen. ToRenderCamera applies the limits, and the matrix and point methods start from its
 * result, so all three use the same clamped values. The codecs read the clear mode and viewport
 * from scene JSON.
 */
#include "engine/render/camera.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/render/projection.h"

namespace nf {
namespace {

ViewportRect Clamped(ViewportRect r) {
  r.x = std::clamp(r.x, 0.0f, 1.0f);
  r.y = std::clamp(r.y, 0.0f, 1.0f);
  // Needs x already clamped: x 0.75 with width 0.5 gives width 0.25.
  r.width = std::clamp(r.width, 0.0f, 1.0f - r.x);
  r.height = std::clamp(r.height, 0.0f, 1.0f - r.y);
  return r;
}

}  // namespace

RenderCamera Camera::ToRenderCamera() const {
  RenderCamera out;
  out.position = transform().position();
  out.rotation = transform().rotation();
  out.fieldOfView = std::clamp(fieldOfView, 1.0f, 179.0f);
  out.nearClip = std::max(nearClipPlane, 1e-4f);
  // Keeps the depth range from being empty: near 0.3 with far 0.1 gives far 0.3003.
  out.farClip = std::max(farClipPlane, out.nearClip * 1.001f);
  out.viewport = Clamped(rect);
  out.clear = clearFlags;
  out.background = backgroundColor;
  out.depth = depth;
  out.cullingMask = cullingMask;
  return out;
}

Matrix4 Camera::ViewProjection(Vector2 screenPixels) const {
  RenderCamera view = ToRenderCamera();
  // At least one pixel each way, so an empty viewport cannot cause a division by zero.
  float width = std::max(screenPixels.x * view.viewport.width, 1.0f);
  float height = std::max(screenPixels.y * view.viewport.height, 1.0f);
  return ProjectionMatrix(view.fieldOfView, width / height, view.nearClip, view.farClip) *
         ViewMatrix(view.position, view.rotation);
}

Vector3 Camera::WorldToScreenPoint(Vector3 world, Vector2 screenPixels) const {
  RenderCamera view = ToRenderCamera();
  Vector4 clip = ViewProjection(screenPixels) * Vector4(world, 1);
  float distance = Dot(world - view.position, view.rotation * axis::kForward);
  // Avoids dividing by a w near zero; a larger negative w keeps its sign.
  float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
  Vector2 ndc(clip.x / w, clip.y / w);
  float left = view.viewport.x * screenPixels.x;
  float bottom = view.viewport.y * screenPixels.y;
  float x = left + (ndc.x * 0.5f + 0.5f) * view.viewport.width * screenPixels.x;
  float yUp = bottom + (ndc.y * 0.5f + 0.5f) * view.viewport.height * screenPixels.y;
  // Flips y to count from the top: 810 pixels up a 1080-pixel screen returns 270.
  return {x, screenPixels.y - yUp, distance};
}

Status FieldCodec<CameraClear>::Read(CameraClear& value, const Json& j, LoadContext&) {
  if (j == "Skybox") {
    value = CameraClear::Skybox;
  } else if (j == "SolidColor") {
    value = CameraClear::SolidColor;
  } else if (j == "DepthOnly") {
    value = CameraClear::DepthOnly;
  } else if (j == "Nothing") {
    value = CameraClear::Nothing;
  } else {
    return Status::Error("expected \"Skybox\", \"SolidColor\", \"DepthOnly\" or \"Nothing\", got " + j.dump());
  }
  return Status::Ok();
}

Status FieldCodec<ViewportRect>::Read(ViewportRect& value, const Json& j, LoadContext&) {
  float v[4] = {0, 0, 0, 0};
  // Reads into a local array, so a failed read leaves value as it was. Ranges are not checked
  // here; ToRenderCamera clamps them.
  if (Status s = ReadFloats<4>(v, j); !s) return Status::Error(s.message() + " ([x, y, width, height])");
  value = ViewportRect{v[0], v[1], v[2], v[3]};
  return Status::Ok();
}

}  // namespace nf
