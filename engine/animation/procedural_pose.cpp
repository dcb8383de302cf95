/*
 * Maps a pose definition and a time to a position offset or a rotation, keeping nothing between
 * calls; the part a kind does not drive stays at its rest value.
 */
#include "engine/animation/procedural_pose.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace nf {

AnimatedPose EvaluatePose(const PoseDefinition& definition, double time) {
  constexpr double kTwoPi = 2.0 * std::numbers::pi;
  AnimatedPose pose;
  switch (definition.kind) {
    case PoseKind::None:
      break;
    case PoseKind::Bob: {
      // Starts at 0 and peaks half a cycle in: frequency 0.5 and height 0.2 give 0.2 at 1 second.
      const double lift = 0.5 * (1.0 - std::cos(kTwoPi * definition.frequency * time));
      pose.localPosition = Vector3(0.0f, static_cast<float>(definition.height * lift), 0.0f);
      break;
    }
    case PoseKind::Sway: {
      const double angle = definition.degrees * std::sin(kTwoPi * definition.frequency * time);
      pose.localRotation = AngleAxis(static_cast<float>(angle), definition.axis);
      break;
    }
    case PoseKind::Lean: {
      const double u = std::clamp(time / definition.duration, 0.0, 1.0);
      const double eased = u * u * (3.0 - 2.0 * u);  // smoothstep: starts and settles gently
      pose.localRotation = AngleAxis(static_cast<float>(definition.degrees * eased), definition.axis);
      break;
    }
    case PoseKind::FallOver: {
      // Half-way through, u is 0.5 and the tilt a quarter of the angle, 22.5 of 90 degrees, where
      // Lean is at half.
      const double u = std::clamp(time / definition.duration, 0.0, 1.0);
      // Speed grows like a toppling body's and stops dead on the ground.
      pose.localRotation = AngleAxis(static_cast<float>(definition.degrees * u * u), definition.axis);
      break;
    }
  }
  return pose;
}

}  // namespace nf
