// ParticleSystemRenderer: the material the particles of its object's ParticleSystem are
// drawn with, as camera-facing quads ("Particles/Additive" for flames and sparks,
// "Particles/Alpha Blended" for smoke and mist). A particle system without one is drawn
// with the render system's soft white puff.
#pragma once

#include "engine/core/component.h"
#include "engine/render/material_ref.h"

namespace nf {

class ParticleSystemRenderer final : public Behaviour {
 public:
  MaterialRef material;  // an asset path or inline material; none: the default puff
};

}  // namespace nf
