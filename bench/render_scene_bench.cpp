// Frames per second of the mission-sized courtyard of render_bench, built as a scene of
// game objects (mesh renderers with the shipped stone, wood, earth and foliage materials,
// eight torch lights, a moon, thirty capsule characters, torch sparks, a Canvas HUD) and
// drawn through the render system, so the figure includes gathering the frame from the
// components and laying out the screen UI. Also prints the cost of gathering alone. Run
// it under xvfb-run for Mesa's software renderer. Options: --frames N (default 600),
// --screenshot PATH (the last timed frame).
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/effects/effects_system.h"
#include "engine/effects/particle_system.h"
#include "engine/effects/register_effects_types.h"
#include "engine/input/input.h"
#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_generators.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system_renderer.h"
#include "engine/render/register_render_types.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/gui.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/register_ui_types.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace {

using namespace nf;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// Has the same constants and seed as the generator in render_bench, and BuildScene draws from it
// in the same sequence up to the crates, so the walls get the same heights. Change the two
// together, or the benches stop measuring comparable scenes.
struct Scatter {
  std::uint32_t state = 12345u;
  float Next() {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / 16777216.0f;
  }
  float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }
};

// Prints the message and ends the process with code 1 if the material cannot be loaded, so
// BuildScene can use the result without a check.
std::shared_ptr<Material> Load(RenderSystem& render, const char* path) {
  Result<std::shared_ptr<Material>> m = render.materials().LoadMaterial(path);
  if (!m.ok()) {
    std::fprintf(stderr, "render_scene_bench: %s\n", m.message().c_str());
    std::exit(1);
  }
  return *m;
}

// One game object with one MeshRenderer per box, the counterpart of one pushed item in
// render_bench. Position, rotation and scale are set on the transform, and yaw turns the box about
// the vertical axis.
void Box(World& world, const char* name, const std::shared_ptr<Material>& material, const char* mesh, Vector3 p,
         Vector3 size, float yaw = 0) {
  GameObject& object = world.CreateGameObject(name);
  object.transform().SetLocalPosition(p);
  object.transform().SetLocalRotation(Euler(0, yaw, 0));
  object.transform().SetLocalScale(size);
  MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
  // The mesh name serves twice, as the reference's name and as the key for BuiltinMesh, so it has
  // to be one that BuiltinMesh knows, such as Cube or Capsule.
  renderer.mesh = MeshRef{mesh, BuiltinMesh(mesh)};
  // Boxes of one kind are given the same material pointer rather than a copy each, so a change to
  // that material reaches all of them.
  renderer.SetSharedMaterial(material);
}

void Label(World& world, Transform& canvas, const std::string& text, Vector2 position, Vector2 size, int fontSize) {
  GameObject& object = world.CreateGameObject("Label", &canvas);
  RectTransform& rect = object.AddComponent<RectTransform>();
  // Putting the anchors and the pivot on one corner lets position and size be written as the x, y,
  // width and height that render_bench uses for its rectangles.
  rect.anchorMin = rect.anchorMax = rect.pivot = {0, 0};
  rect.anchoredPosition = position;
  rect.sizeDelta = size;
  Text& label = object.AddComponent<Text>();
  label.text = text;
  label.fontSize = fontSize;
}

// A plain coloured rectangle, placed by the same corner rule as Label and parented to the canvas
// so that it belongs to the HUD.
void Panel(World& world, Transform& canvas, Vector2 position, Vector2 size, Color color) {
  GameObject& object = world.CreateGameObject("Panel", &canvas);
  RectTransform& rect = object.AddComponent<RectTransform>();
  rect.anchorMin = rect.anchorMax = rect.pivot = {0, 0};
  rect.anchoredPosition = position;
  rect.sizeDelta = size;
  object.AddComponent<Image>().color = color;
}

// The courtyard of render_bench as game objects; returns the camera's object.
GameObject& BuildScene(World& world, RenderSystem& render) {
  // The generator is local, so a second call would build the same layout again.
  Scatter rng;
  auto stone = Load(render, "materials/stone.json");
  auto wood = Load(render, "materials/wood.json");
  auto earth = Load(render, "materials/earth.json");
  auto foliage = Load(render, "materials/foliage.json");
  auto flesh = std::make_shared<Material>("ghoul", "Standard");
  flesh->color = {0.45f, 0.42f, 0.38f, 1};
  auto ember = std::make_shared<Material>("torch head", "Standard");
  ember->color = {0.1f, 0.05f, 0.02f, 1};
  ember->emissionColor = {1.0f, 0.55f, 0.15f, 1};

  Box(world, "Ground", earth, "Cube", {0, -0.5f, 0}, {64, 1, 64});
  for (int side = 0; side < 4; ++side) {
    for (int i = 0; i < 20; ++i) {
      // The last segment, i = 19, is centred at -28.5 + 57 = 28.5 and ends at 30, where the
      // neighbouring side stands. With h = 5 the centre is 2.5 m up, so the wall covers 0 to 5 m.
      float along = -28.5f + 3.0f * static_cast<float>(i);
      float h = rng.Range(4.0f, 6.5f);
      Vector3 p = side < 2 ? Vector3(along, h / 2, side == 0 ? -30.0f : 30.0f)
                           : Vector3(side == 2 ? -30.0f : 30.0f, h / 2, along);
      Box(world, "Wall", stone, "Cube", p, side < 2 ? Vector3(3, h, 1.2f) : Vector3(1.2f, h, 3));
    }
  }
  int torches = 0;
  for (int i = 0; i < 40; ++i) {
    Vector3 p(rng.Range(-25, 25), 2.5f, rng.Range(-25, 25));
    Box(world, "Pillar", stone, "Cube", p, {1.2f, 5, 1.2f});
    // Picks pillars 0, 5, 10 up to 35. The counter takes the place of render_bench's list of torch
    // positions, which is not needed here because each emitter is an object with its own place.
    if (torches < 8 && i % 5 == 0) {
      ++torches;
      Vector3 torch = p + Vector3(0, 0.3f, -0.8f);
      Box(world, "Torch", ember, "Cube", torch, Vector3(0.25f));
      // The light and the sparks share one object, set 0.4 m above the torch head and 0.3 m out
      // from it, away from the pillar.
      GameObject& light = world.CreateGameObject("Torch Light");
      light.transform().SetLocalPosition(torch + Vector3(0, 0.4f, -0.3f));
      Light& l = light.AddComponent<Light>();
      l.color = {1.0f, 0.6f, 0.25f, 1};
      l.range = 9;
      l.intensity = 2.2f;
      ParticleSystem& sparks = light.AddComponent<ParticleSystem>();
      // At 24 sparks a second and 0.6 s of life, about 14 are alive per torch, or some 115 for all
      // eight. That is close to the 96 quads that render_bench draws.
      sparks.rateOverTime = 24;
      sparks.startLifetime = 0.6f;
      sparks.startSpeed = 1.2f;
      sparks.startSize = 0.25f;
      sparks.radius = 0.1f;
      // The rotation is for the emitter, whose forward axis a pitch of -90 degrees stands upright;
      // the light needs none, as it is not a directional one.
      light.transform().SetLocalRotation(Euler(-90, 0, 0));
      light.AddComponent<ParticleSystemRenderer>().material.material = Load(render, "materials/torch_flame.json");
    }
  }
  for (int i = 0; i < 30; ++i) {
    Box(world, "Hedge", foliage, "Cube", {rng.Range(-25, 25), 0.6f, rng.Range(-25, 25)}, {rng.Range(2, 5), 1.2f, 0.6f},
        rng.Range(0, 180));
  }
  for (int i = 0; i < 140; ++i) {
    float s = rng.Range(0.6f, 1.3f);
    Vector3 p(rng.Range(-27, 27), s / 2, rng.Range(-27, 27));
    Box(world, "Crate", wood, "Cube", p, Vector3(s), rng.Range(0, 90));
    // The upper crate is 0.8 of the lower and its centre 0.9 higher in units of s, and 0.9 - 0.4 =
    // 0.5 is the lower crate's half height, so the two touch without overlapping.
    if (i % 4 == 0) Box(world, "Crate", wood, "Cube", p + Vector3(0, s * 0.9f, 0), Vector3(s * 0.8f), rng.Range(0, 90));
  }
  // render_bench places twelve trees before its characters and spends 36 draws on them. There are
  // none here, so the characters stand in other places than in that bench.
  for (int i = 0; i < 30; ++i) {
    Box(world, "Ghoul", flesh, "Capsule", {rng.Range(-20, 20), 1, rng.Range(-10, 25)}, Vector3(1), rng.Range(0, 360));
  }
  GameObject& moon = world.CreateGameObject("Moon");
  // The directional light takes its direction from the object's rotation, where render_bench gives
  // a vector.
  moon.transform().SetLocalRotation(Euler(60, 30, 0));
  Light& moonLight = moon.AddComponent<Light>();
  moonLight.type = LightType::Directional;
  moonLight.color = {0.35f, 0.42f, 0.6f, 1};
  moonLight.intensity = 0.25f;

  // Fog, ambient light and sky belong to the render system rather than to a game object, which is
  // why BuildScene needs it as well as the world.
  SceneRenderSettings& settings = render.settings();
  settings.fog = true;
  settings.fogMode = FogMode::ExponentialSquared;
  settings.fogColor = {0.055f, 0.06f, 0.075f, 1};
  settings.fogDensity = 0.045f;
  settings.ambientLight = {0.045f, 0.05f, 0.07f, 1};
  settings.skybox = Load(render, "materials/night_sky.json");

  GameObject& hud = world.CreateGameObject("HUD");
  hud.AddComponent<Canvas>();
  Transform& canvas = hud.transform();
  Panel(world, canvas, {24, 650}, {300, 24}, {0, 0, 0, 0.6f});
  // The bar's width is fixed at 146, half of the 292 that render_bench uses with a changing fill.
  // The labels are fixed too, so the HUD's content stays the same throughout the run.
  Panel(world, canvas, {28, 654}, {146, 16}, {0.7f, 0.08f, 0.05f, 0.9f});
  for (int i = 0; i < 8; ++i) Panel(world, canvas, {1000.0f + 30 * static_cast<float>(i), 660}, {20, 36}, {0.85f, 0.7f, 0.3f, 0.9f});
  Panel(world, canvas, {638, 350}, {4, 20}, {1, 1, 1, 0.8f});
  Panel(world, canvas, {630, 358}, {20, 4}, {1, 1, 1, 0.8f});
  Panel(world, canvas, {1100, 20}, {160, 160}, {0, 0, 0, 0.45f});
  Panel(world, canvas, {24, 24}, {220, 70}, {0, 0, 0, 0.5f});
  Label(world, canvas, "KILLS 12", {34, 28}, {200, 34}, 28);
  Label(world, canvas, "WAVE 3", {34, 62}, {200, 26}, 18);
  Label(world, canvas, "30 / 90", {1000, 610}, {240, 40}, 32);
  Label(world, canvas, "02:10", {540, 50}, {200, 30}, 24);
  Label(world, canvas, "Hold the gate until dawn", {340, 680}, {600, 30}, 20);

  GameObject& eye = world.CreateGameObject("Main Camera");
  eye.tag = "MainCamera";
  Camera& camera = eye.AddComponent<Camera>();
  // The courtyard's diagonal is about 85 m, so 120 keeps its far corner in range from any point
  // inside.
  camera.farClipPlane = 120;
  return eye;
}

}  // namespace

int main(int argc, char** argv) {
  int frames = 600;
  std::string screenshot;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
      // At least one frame is timed, whatever the argument says, because the report divides by
      // this number.
      frames = std::max(1, std::atoi(argv[++i]));
    } else if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) {
      screenshot = argv[++i];
    }
  }
  WindowDesc desc;
  desc.title = "render scene bench";
  desc.width = kWidth;
  desc.height = kHeight;
  desc.vsync = false;
  desc.resizable = false;
  Result<std::unique_ptr<Window>> window = Window::Create(desc);
  if (!window.ok()) {
    std::printf("render_scene_bench: skipped (%s)\n", window.message().c_str());
    return 0;
  }

  Log log;
  // The world is handed the log, which is declared first and so outlives it.
  World world(log, WorldSettings{NIGHTFORT_ASSET_DIR, 1, false});
  // The component types are registered before BuildScene adds components of them.
  RegisterUiTypes(world.types());
  RegisterEffectsTypes(world.types());
  RegisterRenderTypes(world.types());
  // Input comes first because the UI and GUI systems are constructed with a reference to it.
  // AddSystem takes ownership and hands back a reference, which main uses until the end.
  Input& input = world.AddSystem(std::make_unique<Input>());
  // Set once, which is enough because the window cannot be resized.
  input.screenSize = Vector2((*window)->DrawableSize());
  UISystem& ui = world.AddSystem(std::make_unique<UISystem>(input));
  world.AddSystem(std::make_unique<EffectsSystem>());
  GuiSystem& gui = world.AddSystem(std::make_unique<GuiSystem>(input, ui.font()));
  // Creation can fail, so the result is checked before the system is moved into the world.
  Result<std::unique_ptr<RenderSystem>> created = RenderSystem::Create(world, **window);
  if (!created.ok()) {
    std::printf("render_scene_bench: %s\n", created.message().c_str());
    return 1;
  }
  RenderSystem& render = world.AddSystem(std::move(*created));
  // The two overlays add the Canvas HUD and the GUI system's batch to the screen UI. They hold
  // references to the world and its systems, so they must not be called after those are gone.
  render.AddOverlay([&world, &ui](UiBatch& batch, Vector2) { ui.BuildBatch(world, batch); });
  render.AddOverlay([&gui](UiBatch& batch, Vector2) { batch.Append(gui.batch()); });
  Transform& eye = BuildScene(world, render).transform();

  // Moves the camera before running the frame, so that the picture shows the position for n.
  auto frameAt = [&](int n) {
    // A slow walk across the courtyard, looking around.
    float t = static_cast<float>(n) / 600.0f;
    eye.SetLocalPosition({std::sin(t * 6.28f) * 4, 1.7f, -24 + 10 * t});
    eye.SetLocalRotation(Euler(6, std::sin(t * 6.28f) * 30, 0));
    // A fixed step keeps the simulation independent of the drawing speed: 600 frames are ten
    // simulated seconds, however long they take. The 30 warm-up frames cover 0.5 s, nearly one
    // spark lifetime, so the emitters are almost full when timing starts.
    world.RunFrame(1.0 / 60.0);
    (*window)->Swap();
  };
  for (int n = 0; n < 30; ++n) frameAt(n);  // shaders, uploads and the driver's caches settle
  std::vector<PlatformEvent> events;
  auto start = std::chrono::steady_clock::now();
  for (int n = 0; n < frames; ++n) {
    frameAt(n);
    (*window)->PollEvents(events);
    events.clear();
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Comes after the clock has been read, so writing the file does not count. No frame is drawn
  // again, which makes the picture the last timed one.
  if (!screenshot.empty()) {
    if (Status s = render.Screenshot(screenshot); !s) std::printf("render_scene_bench: %s\n", s.message().c_str());
  }

  // Gathering alone: the CPU side of each frame before any GL call.
  constexpr int kGathers = 2000;
  std::size_t items = 0;
  auto gatherStart = std::chrono::steady_clock::now();
  // The world is not advanced between gathers, so neither simulation nor drawing enters this
  // figure. Summing the item counts also puts each result to use.
  for (int n = 0; n < kGathers; ++n) items += render.BuildSceneFrame(world).items.size();
  double gatherSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - gatherStart).count();

  const char* lpThreads = std::getenv("LP_NUM_THREADS");
  RenderStats stats = render.stats();
  // The gathering loop keeps nothing but item counts, so one more frame is gathered to report its
  // items and lights.
  RenderFrame sample = render.BuildSceneFrame(world);
  std::printf("render_scene_bench: %d × %d through the components, %d frames in %.2f s\n", kWidth, kHeight, frames,
              seconds);
  std::printf("  fps            %.1f (%.2f ms per frame)\n", frames / seconds, seconds * 1000.0 / frames);
  // A total of 0.5 s over 2000 gathers prints as 0.250 ms. The item count is an integer average.
  std::printf("  gather         %.3f ms per frame (%zu items)\n", gatherSeconds * 1000.0 / kGathers, items / kGathers);
  std::printf("  cores          %s (LP_NUM_THREADS %s, nproc %u)\n",
              lpThreads != nullptr ? lpThreads : std::to_string(std::thread::hardware_concurrency()).c_str(),
              lpThreads != nullptr ? lpThreads : "unset", std::thread::hardware_concurrency());
  // BuildScene alone creates 394 objects: 364 boxes, eight torch lights, the moon, the HUD with
  // its 14 panels and five labels, and the camera.
  std::printf("  scene          %zu objects, %zu items, %zu point lights, %d particles\n", world.objectCount(),
              sample.items.size(), sample.pointLights.size(), stats.particles);
  std::printf("  last frame     %d draw calls, %d items drawn, %d culled, %lld triangles\n", stats.drawCalls,
              stats.itemsDrawn, stats.itemsCulled, stats.triangles);
  return 0;
}
