// twinkle: a torch's light that flickers with its flame. Before its first frame it finds
// the flame's renderer (the first renderer of the torch named "fx_fire"), the torch's
// glowing material and the torch's light; every frame the light closes on the centre of
// the flame's world bounds and brightens with their size, and the material glows with it.
#pragma once

#include <memory>

#include "engine/core/component.h"

namespace nf {

class Light;
class Material;
class MeshRenderer;
class ParticleSystem;
struct Bounds;

class twinkle final : public Behaviour {
 public:
  float baseIntensity = 0;              // the light's intensity at start
  Ref<Light> torchLight;                // the torch's light, or none
  Ref<Component> fire;                  // the flame's renderer (MeshRenderer or ParticleSystemRenderer), or none
  std::shared_ptr<Material> fireSource; // the torch's material whose emission follows the flame, or none

  void Start() override;
  void Update() override;

 private:
  Bounds FlameBounds();

  Ref<Component> boundsOf_;             // the flame the two below were found for
  Ref<MeshRenderer> fireMesh_;          // that flame, when it draws a mesh
  Ref<ParticleSystem> fireParticles_;   // the particle system beside a particle flame
};

}  // namespace nf
