/*
 * Turns the world's components into a RenderFrame and passes it to the renderer in two steps.
 * Render gathers the scene into frame_; AfterGUI lets the overlays add to its UI batch, draws and
 * presents it, then empties it, so Render has to come first in each frame. The settings, the
 * quality and the dynamic resolution share all feed the gathered frame. A null renderer_ marks a
 * headless run, in which both steps return at once, though BuildSceneFrame still works.
 */
#include "engine/render/render_system.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/application.h"
#include "engine/core/world.h"
#include "engine/effects/effects_system.h"
#include "engine/effects/particle_system.h"
#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/texture_recipes.h"

namespace nf {

RenderSystem::RenderSystem(World& world) : RenderSystem(world, nullptr, nullptr) {}

// materials_ tests the member renderer_, not the parameter, which has been moved from by then.
// This relies on renderer_ being declared before materials_ in the class, since members are
// initialised in declaration order.
RenderSystem::RenderSystem(World& world, Window* window, std::unique_ptr<Renderer> renderer)
    : window_(window),
      renderer_(std::move(renderer)),
      // Without a renderer nothing is drawn, so recipe textures need no detail.
      materials_(world.settings().assetDirectory, &world.types(), renderer_ ? kMaxTextureSize : kMinTextureSize) {}

RenderSystem::~RenderSystem() = default;

Result<std::unique_ptr<RenderSystem>> RenderSystem::Create(World& world, Window& window) {
  Result<std::unique_ptr<Renderer>> renderer = Renderer::Create();
  if (!renderer) return renderer.status();
  // The device's capability, for scenes that choose their cameras by it.
  world.application().graphicsShaderLevel = (*renderer)->ShaderLevel();
  // The constructor is private, so std::make_unique could not reach it.
  return std::unique_ptr<RenderSystem>(new RenderSystem(world, &window, std::move(*renderer)));
}

// A tagged camera returns at once, even when untagged ones were met earlier; first only remembers
// the fallback.
Camera* RenderSystem::MainCamera(const World& world) {
  Camera* first = nullptr;
  for (Camera* camera : world.FindObjectsOfType<Camera>()) {
    if (!camera->enabled()) continue;
    if (camera->CompareTag("MainCamera")) return camera;
    if (!first) first = camera;
  }
  return first;
}

std::vector<Camera*> RenderSystem::ActiveCameras(const World& world) {
  std::vector<Camera*> cameras = world.FindObjectsOfType<Camera>();
  std::erase_if(cameras, [](const Camera* camera) { return !camera->enabled(); });
  // The sort must be stable to keep equal depths in the order found: depths 1, 0, 0 draw as the
  // two zeros in that order, then the 1.
  std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return cameras;
}

void RenderSystem::AddOverlay(Overlay overlay) { overlays_.push_back(std::move(overlay)); }

// Solves for the distance where the exponent reaches kThick and ends a linear ramp there. With
// density 0.01, Exponential ends at 3.912 / 0.01 = 391.2, and ExponentialSquared at about 1.978 /
// 0.01 = 197.8. Linear and Off fog pass through unchanged.
Fog RenderSystem::PlainFog(Fog fog) {
  // Distance at which 2 % of the surface shows: e^-x = 0.02 for exponential fog, e^-x² for squared.
  constexpr float kThick = 3.912f;
  // Also keeps the divisions below away from zero.
  if (fog.density <= 0) return fog;
  if (fog.mode == FogMode::Exponential) {
    fog.end = kThick / fog.density;
  } else if (fog.mode == FogMode::ExponentialSquared) {
    fog.end = std::sqrt(kThick) / fog.density;
  } else {
    return fog;
  }
  fog.mode = FogMode::Linear;
  fog.start = 0;
  return fog;
}

RenderFrame RenderSystem::BuildSceneFrame(const World& world) {
  RenderFrame frame;
  for (const Camera* camera : ActiveCameras(world)) frame.cameras.push_back(camera->ToRenderCamera());
  for (const MeshRenderer* renderer : world.FindObjectsOfType<MeshRenderer>()) {
    // An item needs both a mesh and a material; lacking either, the renderer is skipped without a
    // message.
    if (!renderer->enabled() || !renderer->mesh || !renderer->sharedMaterial()) continue;
    frame.items.push_back(DrawItem{renderer->mesh.mesh, renderer->sharedMaterial(),
                                   renderer->transform().localToWorldMatrix(), renderer->gameObject().layer});
  }
  for (const Light* light : world.FindObjectsOfType<Light>()) {
    if (!light->enabled()) continue;
    if (light->type == LightType::Directional) {
      frame.directionalLights.push_back({light->transform().forward(), light->color, light->intensity});
    } else {
      frame.pointLights.push_back({light->transform().position(), light->color, light->range, light->intensity});
    }
  }
  frame.ambient = settings_.ambientLight;
  frame.fog = settings_.ToFog();
  if (!quality.detailedFog) frame.fog = PlainFog(frame.fog);
  frame.sky = settings_.skybox;
  frame.renderScale = sceneScale();
  frame.lightsPerObject = std::clamp(quality.lightsPerObject, 0, kMaxPointLightsPerDraw);
  // Gamma must be above zero, so zero or a negative value falls back to the neutral 1.
  frame.gamma = quality.gamma > 0 ? quality.gamma : 1.0f;
  AddParticles(world, frame);
  return frame;
}

void RenderSystem::AddParticles(const World& world, RenderFrame& frame) {
  const EffectsSystem* effects = world.GetSystem<EffectsSystem>();
  if (!effects) return;
  for (const Ref<ParticleSystem>& ref : effects->particleSystems()) {
    const ParticleSystem* system = ref.get();
    if (!system || !system->gameObject().activeInHierarchy() || system->particleCount() == 0) continue;
    std::shared_ptr<const Material> material;
    // A disabled ParticleSystemRenderer hides the particles altogether, whereas a missing one, or
    // one without a material, leads to the default puff.
    if (const auto* look = system->GetComponent<ParticleSystemRenderer>()) {
      if (!look->enabled()) continue;
      material = look->material.material;
    }
    if (!material) material = DefaultParticleMaterial();
    ParticleBatch batch;
    batch.material = std::move(material);
    batch.layer = system->gameObject().layer;
    batch.quads.reserve(system->particles().size());
    for (const Particle& particle : system->particles()) {
      batch.quads.push_back({particle.position, particle.size, particle.color, 0});
    }
    frame.particles.push_back(std::move(batch));
  }
}

const std::shared_ptr<const Material>& RenderSystem::DefaultParticleMaterial() {
  if (!defaultParticleMaterial_) {
    auto material = std::make_shared<Material>("Default-Particle", "Particles/Alpha Blended");
    // If generation fails, the material is still kept, only without a texture, so the recipe is
    // tried just once.
    Result<Texture> puff = GenerateTexture({{"recipe", "fog"}, {"size", 64}, {"color", {1, 1, 1}}}, "default particle");
    if (puff) material->mainTexture = std::make_shared<const Texture>(std::move(*puff));
    defaultParticleMaterial_ = std::move(material);
  }
  return defaultParticleMaterial_;
}

void RenderSystem::Render(World& world) {
  if (!renderer_) return;
  frame_ = BuildSceneFrame(world);
}

void RenderSystem::AfterGUI(World& world) {
  if (!renderer_) return;
  glm::ivec2 size = window_->DrawableSize();
  // Overlays run in the order they were added and share one batch, so later ones land on top.
  for (const Overlay& overlay : overlays_) overlay(frame_.ui, Vector2(size));
  if (Status drawn = renderer_->Render(frame_, size); !drawn) {
    world.log().Error("renderer: " + drawn.message());
  } else {
    // Stays true once a frame with a real area has been drawn; a 0 × 0 window does not count.
    // Screenshot refuses to run until then.
    drewFrame_ = drewFrame_ || (size.x > 0 && size.y > 0);
    renderer_->Present(size);
  }
  // The frame holds the scene's meshes and materials; let go of them until the next one.
  frame_ = RenderFrame{};
}

// A preset scale of 0.6 at a share of 0.5 gives 0.3, while 0.5 at 0.4 gives 0.2, which is raised
// to 0.25.
float RenderSystem::sceneScale() const { return std::clamp(quality.renderScale * resolution_.share(), 0.25f, 1.0f); }

// Only the scene's own state goes back to defaults; quality, overlays and the material cache carry
// over to the next scene.
void RenderSystem::BeforeSceneChange(World&) {
  settings_ = SceneRenderSettings{};
  resolution_.Reset();
}

Status RenderSystem::Screenshot(const std::filesystem::path& path) const {
  if (!renderer_) return Status::Error("screenshot " + path.string() + ": no frame is drawn in a headless run");
  if (!drewFrame_) return Status::Error("screenshot " + path.string() + ": no frame has been drawn yet");
  return renderer_->Screenshot(path);
}

void RenderSystem::SetFramesReadable(bool readable) {
  if (renderer_) renderer_->SetFramesReadable(readable);
}

RenderStats RenderSystem::stats() const { return renderer_ ? renderer_->stats() : RenderStats{}; }

}  // namespace nf
