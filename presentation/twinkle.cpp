#include "presentation/twinkle.h"

#include <functional>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/effects/particle_system.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system_renderer.h"

namespace nf {

namespace {

constexpr std::string_view kFlameName = "fx_fire";          // the flame's object
constexpr std::string_view kTorchMaterial = "mat_torch_01";  // the prefix of the glowing material's name
constexpr float kLightFollow = 0.3f;       // share of the gap to the flame the light closes each frame
constexpr float kGlowPerMetre = 1.0f / 3;  // emission per metre of the flame's bounds size
constexpr float kGlowBase = 2.3f;          // emission of a flame of no size

// Renderers of `object` and its children, depth first, each object's in component order;
// `visit` answers false to stop the walk.
bool VisitRenderers(GameObject& object, const std::function<bool(Component&)>& visit) {
  for (const auto& component : object.components()) {
    const bool isRenderer = dynamic_cast<MeshRenderer*>(component.get()) ||
                            dynamic_cast<ParticleSystemRenderer*>(component.get());
    if (isRenderer && !visit(*component)) return false;
  }
  for (int i = 0; i < object.transform().childCount(); ++i) {
    if (!VisitRenderers(object.transform().GetChild(i)->gameObject(), visit)) return false;
  }
  return true;
}

// The renderer's material, made its own first so that one torch's glow is not every torch's.
std::shared_ptr<Material> OwnMaterial(Component& renderer) {
  if (auto* mesh = dynamic_cast<MeshRenderer*>(&renderer)) {
    if (!mesh->sharedMaterial()) return nullptr;
    mesh->material();
    return mesh->sharedMaterial();
  }
  auto* particles = dynamic_cast<ParticleSystemRenderer*>(&renderer);
  if (!particles || !particles->material) return nullptr;
  particles->material.material = std::make_shared<Material>(*particles->material.material);
  return particles->material.material;
}

const Material* SharedMaterial(const Component& renderer) {
  if (const auto* mesh = dynamic_cast<const MeshRenderer*>(&renderer)) return mesh->sharedMaterial().get();
  if (const auto* particles = dynamic_cast<const ParticleSystemRenderer*>(&renderer)) return particles->material.material.get();
  return nullptr;
}

}  // namespace

void twinkle::Start() {
  // The flame ends the search; torch materials before it drive the glow, the last one winning.
  VisitRenderers(gameObject(), [this](Component& renderer) {
    if (renderer.gameObject().name == kFlameName) {
      fire = &renderer;
      return false;
    }
    const Material* material = SharedMaterial(renderer);
    if (material && material->name.starts_with(kTorchMaterial)) fireSource = OwnMaterial(renderer);
    return true;
  });
  torchLight = gameObject().GetComponentInChildren<Light>();
  if (torchLight && fire) baseIntensity = torchLight->intensity;
}

// World bounds of what the flame draws: its mesh, or its object's live particles. What
// kind of renderer the flame is, and its particle system, are looked up once per flame
// rather than every frame.
Bounds twinkle::FlameBounds() {
  Component& flame = *fire;
  if (boundsOf_.get() != &flame) {
    boundsOf_ = &flame;
    fireMesh_ = dynamic_cast<MeshRenderer*>(&flame);
    fireParticles_ = nullptr;
  }
  if (MeshRenderer* mesh = fireMesh_.get()) return mesh->bounds();
  if (!fireParticles_) fireParticles_ = flame.gameObject().GetComponent<ParticleSystem>();
  if (const ParticleSystem* system = fireParticles_.get()) return system->bounds();
  return Bounds{flame.transform().position(), Vector3{0}};
}

void twinkle::Update() {
  if (!fire) return;
  const Bounds flame = FlameBounds();
  const float size = Magnitude(flame.size());
  if (torchLight) {
    Transform& light = torchLight->transform();
    light.SetPosition(light.position() * (1 - kLightFollow) + flame.center * kLightFollow);
    torchLight->intensity = baseIntensity + size;
  }
  if (fireSource) {
    const float glow = size * kGlowPerMetre + kGlowBase;
    fireSource->SetColor("_EmissionColor", Color{glow, glow, glow, glow});
  }
}

}  // namespace nf
