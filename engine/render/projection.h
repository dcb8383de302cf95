// The one place where the world's left-handed axes meet GL's clip space, plus the view
// frustum and world bounds the renderer culls with. Camera components use the same
// matrices to map between world points and the screen.
//
// World and view space are left-handed: X right, Y up, Z forward (a camera looks along
// its +Z). GL's normalised device space is left-handed too (x right, y up, z from -1 at
// the near plane to +1 at the far plane, into the screen), so the projection maps view
// +Z straight onto clip +w and flips no axis. Because nothing is mirrored, a triangle
// that is clockwise seen from its front in the world is clockwise on screen: front faces
// are clockwise (kFrontFacesClockwise, which the renderer hands to glFrontFace).
#pragma once

#include <array>

#include "engine/core/math.h"

namespace nf {

inline constexpr bool kFrontFacesClockwise = true;

// World to view: the camera at the origin, looking along +Z with +Y up.
Matrix4 ViewMatrix(Vector3 position, Quaternion rotation);

// View to GL clip space. Vertical field of view in degrees (1–179), aspect = width /
// height, near and far clip distances in metres (0 < near < far).
Matrix4 ProjectionMatrix(float fieldOfViewDegrees, float aspect, float nearClip, float farClip);

// World bounds of local bounds carried through a local-to-world matrix (still axis-aligned,
// so larger than the box itself when it is rotated).
Bounds TransformBounds(const Bounds& local, const Matrix4& world);

// The six planes of a clip-from-world matrix, pointing inwards.
class Frustum {
 public:
  explicit Frustum(const Matrix4& clipFromWorld);
  // False only if the box lies wholly outside one plane (a box near a corner may be
  // kept although it is outside; none inside is dropped).
  bool Intersects(const Bounds& worldBounds) const;

 private:
  std::array<Vector4, 6> planes_;  // xyz normal, w offset: inside when dot(n, p) + w >= 0
};

}  // namespace nf
