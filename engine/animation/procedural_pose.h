// Procedural poses: the simple motions an animator state can drive on its object —
// a bob, a sway, a lean, a fall — as a local position offset and rotation at a time in
// the state. Loaded with the controller; evaluated by AnimatorPlayback every advance.
#pragma once

#include "engine/core/math.h"

namespace nf {

enum class PoseKind {
  None,      // the state moves nothing
  Bob,       // up and down: height × (1 - cos 2π f t) / 2, starting at rest
  Sway,      // a rocking rotation: degrees × sin 2π f t about the axis
  Lean,      // eases into a tilt of `degrees` over `duration`, then holds it
  FallOver,  // tips over by `degrees` with gathering speed over `duration`, then lies still
};

struct PoseDefinition {
  PoseKind kind = PoseKind::None;  // which motion; the fields it does not use stay 0
  Vector3 axis = axis::kRight;  // local rotation axis (unit X, Y or Z) for sway, lean, fall
  float height = 0.0f;          // bob: metres from rest to the top, -10–10
  float frequency = 0.0f;       // bob, sway: cycles per second, 0–50
  float degrees = 0.0f;         // sway: either side; lean, fall: the final angle; -360–360
  float duration = 0.0f;        // lean, fall: seconds to reach the angle, > 0
};

// What an animator applies to its object, relative to the object's rest pose.
struct AnimatedPose {
  Vector3 localPosition{0.0f};                        // metres, added to the rest position
  Quaternion localRotation = IdentityRotation();      // applied after the rest rotation
};

// `time`: seconds since the state was entered (not wrapped by loops, so motions run on
// smoothly across a loop).
AnimatedPose EvaluatePose(const PoseDefinition& definition, double time);

}  // namespace nf
