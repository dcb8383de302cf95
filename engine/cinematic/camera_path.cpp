/*
 * Moves a camera along a smoothed curve as scaled time passes. OnEnable and Update set elapsed_,
 * and PlaceCamera turns it into progress, collects the points that still exist and lets Evaluate
 * compute the pose. Update keeps writing the pose after arrival, so another mover of the same
 * object would be overridden while this runs.
 */
#include "engine/cinematic/camera_path.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"

namespace nf {
namespace {

// Gives p1 at t = 0 and p2 at t = 1; p0 and p3 only shape the tangents, so neighbouring segments
// join smoothly.
Vector3 CatmullRom(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
  float t2 = t * t;
  float t3 = t2 * t;
  return 0.5f * ((2.0f * p1) + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                 (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
}

float SmoothStep(float t) { return t * t * (3.0f - 2.0f * t); }

}  // namespace

void CameraPath::Evaluate(const std::vector<Vector3>& positions, const std::vector<Quaternion>& rotations,
                          float progress, Vector3& position, Quaternion& rotation) {
  const size_t count = std::min(positions.size(), rotations.size());
  if (count == 0) return;
  if (count == 1) {
    position = positions[0];
    rotation = rotations[0];
    return;
  }
  const float eased = SmoothStep(std::clamp(progress, 0.0f, 1.0f));
  const float along = eased * static_cast<float>(count - 1);
  // With 4 points, progress 0.5 gives along 1.5: segment 1, t 0.5. At progress 1 along is 3, and
  // the cap picks segment 2 with t 1, the last point.
  const size_t segment = std::min(static_cast<size_t>(along), count - 2);
  const float t = along - static_cast<float>(segment);
  // The curve's end tangents mirror the neighbouring point, so it ends where it points.
  const Vector3 p1 = positions[segment];
  const Vector3 p2 = positions[segment + 1];
  const Vector3 p0 = segment > 0 ? positions[segment - 1] : 2.0f * p1 - p2;
  const Vector3 p3 = segment + 2 < count ? positions[segment + 2] : 2.0f * p2 - p1;
  position = CatmullRom(p0, p1, p2, p3, t);
  rotation = Slerp(rotations[segment], rotations[segment + 1], t);
}

void CameraPath::OnEnable() {
  elapsed_ = 0;
  PlaceCamera();
}

void CameraPath::Update() {
  elapsed_ = std::min(elapsed_ + time().deltaTime, std::max(playTime, 0.0f));
  PlaceCamera();
}

void CameraPath::PlaceCamera() {
  if (!pathCamera) return;
  std::vector<Vector3> positions;
  std::vector<Quaternion> rotations;
  positions.reserve(points.size());
  rotations.reserve(points.size());
  for (const Ref<GameObject>& point : points) {
    if (!point) continue;
    positions.push_back(point->transform().position());
    rotations.push_back(point->transform().rotation());
  }
  if (positions.empty()) return;
  // A zero playTime jumps straight to the last point instead of dividing by zero.
  const float progress = playTime > 0 ? elapsed_ / playTime : 1.0f;
  Vector3 position{0};
  Quaternion rotation = IdentityRotation();
  Evaluate(positions, rotations, progress, position, rotation);
  pathCamera->transform().SetPosition(position);
  pathCamera->transform().SetRotation(rotation);
}

}  // namespace nf
