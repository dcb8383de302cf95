#include "engine/render/projection.h"

#include <cassert>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace nf {

Matrix4 ViewMatrix(Vector3 position, Quaternion rotation) {
  return glm::inverse(TRS(position, rotation, Vector3(1)));
}

Matrix4 ProjectionMatrix(float fieldOfViewDegrees, float aspect, float nearClip, float farClip) {
  assert(fieldOfViewDegrees > 0 && fieldOfViewDegrees < 180 && aspect > 0);
  assert(nearClip > 0 && farClip > nearClip);
  // Left-handed, depth -1..1: clip w = view z, no axis mirrored.
  return glm::perspectiveLH_NO(glm::radians(fieldOfViewDegrees), aspect, nearClip, farClip);
}

Bounds TransformBounds(const Bounds& local, const Matrix4& world) {
  Bounds out;
  out.center = Vector3(world * Vector4(local.center, 1));
  for (int row = 0; row < 3; ++row) {
    out.extents[row] = std::abs(world[0][row]) * local.extents.x + std::abs(world[1][row]) * local.extents.y +
                       std::abs(world[2][row]) * local.extents.z;
  }
  return out;
}

Frustum::Frustum(const Matrix4& m) {
  // Gribb and Hartmann: each plane is the fourth row of the matrix plus or minus one
  // of the others (depth -1..1, so near is row 4 + row 3).
  auto row = [&](int r) { return Vector4(m[0][r], m[1][r], m[2][r], m[3][r]); };
  planes_ = {row(3) + row(0), row(3) - row(0), row(3) + row(1),
             row(3) - row(1), row(3) + row(2), row(3) - row(2)};
  for (Vector4& p : planes_) p /= glm::length(Vector3(p));
}

bool Frustum::Intersects(const Bounds& b) const {
  for (const Vector4& p : planes_) {
    Vector3 n(p);
    float reach = glm::dot(b.extents, glm::abs(n));
    if (glm::dot(n, b.center) + p.w + reach < 0) return false;
  }
  return true;
}

}  // namespace nf
