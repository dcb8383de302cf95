// RenderSystem: the render module's part in the frame. Headless it touches no GL: it
// keeps the scene's render settings, owns the world's material cache and answers which
// camera is the main one, so materials, cameras and bounds keep their values. In a
// window, the render phase gathers the frame from the components (cameras, mesh
// renderers, lights, fog, ambient, sky, particles), the after-GUI phase adds the
// overlays the program registered (the screen UI, the immediate-mode GUI, the ad
// overlay) in that order, then draws and presents; the program swaps the window.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/frame_system.h"
#include "engine/core/math.h"
#include "engine/core/status.h"
#include "engine/render/dynamic_resolution.h"
#include "engine/render/material_cache.h"
#include "engine/render/render_frame.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_stats.h"

namespace nf {

class Camera;
class Renderer;
class Window;
class World;

// What a quality preset and the brightness ask of the renderer.
struct RenderQuality {
  float renderScale = 1;                         // share of the window's pixels the scene is drawn at, 0.25–1
  int lightsPerObject = kMaxPointLightsPerDraw;  // point lights one lit draw takes at most
  float gamma = 1;                               // brightness: scene colours raised to 1 / gamma, > 0
  // False: exponential fog is drawn as the cheaper linear fog that reaches the same
  // thickness (2 % of the surface left) at the same distance.
  bool detailedFog = true;
};

class RenderSystem final : public FrameSystem {
 public:
  // Draws into the screen UI of the frame, over the scene; `screenPixels` is the size
  // of the frame in pixels.
  using Overlay = std::function<void(UiBatch& batch, Vector2 screenPixels)>;

  // Headless: draws nothing and touches no GL.
  explicit RenderSystem(World& world);
  // Draws into `window`, whose GL context must be current; fails when the driver
  // refuses the renderer. The window must outlive the system.
  static Result<std::unique_ptr<RenderSystem>> Create(World& world, Window& window);
  ~RenderSystem() override;
  RenderSystem(const RenderSystem&) = delete;
  RenderSystem& operator=(const RenderSystem&) = delete;

  // Fog, ambient light and sky, as the scene's RenderSettings left them.
  SceneRenderSettings& settings() { return settings_; }
  const SceneRenderSettings& settings() const { return settings_; }
  // The world's materials and textures by asset path.
  MaterialCache& materials() { return materials_; }
  // Applies from the next frame drawn.
  RenderQuality quality;
  // A window frame was shown: `busySeconds` from its input to its swap, `budgetSeconds`
  // what the frame rate asked for allows. Frames that keep taking longer draw the scene
  // at less of the preset's render scale (see DynamicResolution); a new scene starts at
  // the whole of it.
  void FrameShown(double busySeconds, double budgetSeconds) { resolution_.AddFrame(busySeconds, budgetSeconds); }
  // The share of the window's pixels the scene is drawn at now: the preset's render
  // scale, lowered while the frames are too slow for it, 0.25–1.
  float sceneScale() const;

  // The first enabled camera on an active object tagged "MainCamera", else the first
  // enabled camera on an active object; nullptr when there is none.
  static Camera* MainCamera(const World& world);
  // Every enabled camera on an active object, in the order they draw (increasing depth,
  // scene order among equals).
  static std::vector<Camera*> ActiveCameras(const World& world);

  // Adds an overlay, drawn after those added before it. The program adds the screen UI,
  // then the immediate-mode GUI, then the ad overlay.
  void AddOverlay(Overlay overlay);

  // The scene part of this frame as the components describe it: cameras, items, lights,
  // ambient, fog, sky and particles (no screen UI). Needs no GL.
  RenderFrame BuildSceneFrame(const World& world);
  // The linear fog that stands in for exponential fog when the fog is not detailed.
  static Fog PlainFog(Fog fog);

  // Writes the last frame drawn as a PNG; an error headless, before the first frame or
  // while frames are not readable.
  Status Screenshot(const std::filesystem::path& path) const;
  // Whether the frames drawn from now on stay readable for Screenshot (the default). A
  // run that takes no screenshots lets them go: the frame is then drawn straight into
  // the window, a full-screen copy less per frame for a software rasteriser.
  void SetFramesReadable(bool readable);
  bool windowed() const { return renderer_ != nullptr; }
  // What the renderer did in its last frame (all zero headless).
  RenderStats stats() const;

  void Render(World& world) override;
  void AfterGUI(World& world) override;
  void BeforeSceneChange(World& world) override;

 private:
  RenderSystem(World& world, Window* window, std::unique_ptr<Renderer> renderer);
  const std::shared_ptr<const Material>& DefaultParticleMaterial();
  void AddParticles(const World& world, RenderFrame& frame);

  Window* window_ = nullptr;            // null headless
  std::unique_ptr<Renderer> renderer_;  // null headless
  MaterialCache materials_;
  SceneRenderSettings settings_;
  DynamicResolution resolution_;
  std::vector<Overlay> overlays_;
  RenderFrame frame_;  // gathered in the render phase, drawn after the GUI
  bool drewFrame_ = false;
  std::shared_ptr<const Material> defaultParticleMaterial_;  // made on first use
};

}  // namespace nf
