// Particle: one live particle of a particle system, in world space. The system
// simulates them; the renderer reads them (position, size, colour) to draw each as a
// camera-facing quad.
#pragma once

#include "engine/core/math.h"

namespace nf {

struct Particle {
  Vector3 position{0.0f};  // world space centre, metres
  Vector3 velocity{0.0f};  // world space, metres per second
  float size = 1.0f;       // metres, side of the square drawn
  Color color{1.0f};       // linear RGBA, 0–1
  float age = 0.0f;        // seconds lived, scaled time
  float lifetime = 1.0f;   // seconds it lives in all; > age while alive
};

}  // namespace nf
