// Frames per second of a mission-sized fixture scene at 1280 × 720: a walled courtyard
// of a few hundred boxes, eight torch lights, fog, a night sky, thirty capsule
// characters, torch sparks and a HUD of twenty quads and five labels. Run it under
// xvfb-run to measure Mesa's software renderer (llvmpipe). Options: --frames N (timed
// frames, default 600), --screenshot PATH (writes the first timed frame).
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/window.h"
#include "engine/render/mesh_generators.h"
#include "engine/render/renderer.h"
#include "engine/render/texture_recipes.h"

namespace {

using namespace nf;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// A small deterministic generator for the layout, so every run draws the same scene.
struct Scatter {
  std::uint32_t state = 12345u;
  // The product and sum wrap modulo 2^32, which unsigned arithmetic defines. The top 24 bits
  // become the result because a float holds them exactly, and the largest, 16777215 / 16777216,
  // stays below 1. From the seed 12345 the first state is 87628868, and 87628868 >> 8 = 342300
  // gives about 0.0204.
  float Next() {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / 16777216.0f;
  }
  // The first wall's height is 4 + 2.5 × 0.0204, about 4.05 m. A call uses up one draw, so adding
  // or removing one changes the numbers that later objects get.
  float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }
};

// Ends the process with code 1 when the recipe fails, so callers need no null check. The nested
// braces at the call sites become a JSON object because nlohmann reads a list of pairs that start
// with strings that way.
std::shared_ptr<const Texture> Recipe(const nlohmann::json& recipe) {
  Result<Texture> t = GenerateTexture(recipe, "render_bench");
  if (!t.ok()) {
    std::fprintf(stderr, "%s\n", t.message().c_str());
    std::exit(1);
  }
  return std::make_shared<const Texture>(std::move(*t));
}

std::shared_ptr<Material> Surface(const char* name, std::shared_ptr<const Texture> texture, float repeatsPerMetre) {
  auto m = std::make_shared<Material>(name, "Standard");
  m->mainTexture = std::move(texture);
  // World-space coordinates keep the pattern the same size on boxes of different scale. At 0.25
  // repeats per metre the stone repeats once in 4 m, on a 3 m wall segment as on a 5 m pillar.
  m->worldSpaceUv = true;
  m->textureScale = Vector2(repeatsPerMetre);
  return m;
}

// Items, lights, fog and sky stay as BuildScene leaves them; frameAt replaces the cameras,
// particles and HUD. The torch positions and the font are kept because FillParticles and FillHud
// need them again for each frame.
struct Scene {
  RenderFrame frame;
  std::vector<Vector3> torchPositions;
  std::shared_ptr<Font> font;
};

Scene BuildScene() {
  Scene scene;
  RenderFrame& f = scene.frame;
  Scatter rng;
  auto cube = BuiltinMesh("Cube");
  auto capsule = BuiltinMesh("Capsule");

  auto stone = Surface("stone", Recipe({{"recipe", "bricks"}, {"size", 256}, {"rows", 8}, {"columns", 4}, {"seed", 3},
                                        {"color", {0.40, 0.39, 0.37}}, {"color2", {0.27, 0.26, 0.25}}}),
                       0.25f);
  auto earth = Surface("earth", Recipe({{"recipe", "noise"}, {"size", 256}, {"scale", 8}, {"seed", 5},
                                        {"color", {0.10, 0.09, 0.07}}, {"color2", {0.26, 0.22, 0.16}}}),
                       0.2f);
  auto wood = Surface("crate", Recipe({{"recipe", "planks"}, {"size", 128}, {"planks", 4}, {"seed", 9}}), 0.5f);
  auto moss = Surface("moss", Recipe({{"recipe", "noise"}, {"size", 128}, {"scale", 16}, {"seed", 11},
                                      {"color", {0.06, 0.10, 0.05}}, {"color2", {0.16, 0.24, 0.10}}}),
                      0.5f);
  auto bark = Surface("bark", Recipe({{"recipe", "bark"}, {"size", 128}, {"seed", 13}}), 0.5f);
  auto flesh = std::make_shared<Material>("ghoul", "Standard");
  flesh->color = {0.45f, 0.42f, 0.38f, 1};
  flesh->SetFloat("_Glossiness", 0.3f);
  auto ember = std::make_shared<Material>("torch head", "Standard");
  ember->color = {0.1f, 0.05f, 0.02f, 1};
  ember->emissionColor = {1.0f, 0.55f, 0.15f, 1};

  auto add = [&](const std::shared_ptr<Material>& m, const std::shared_ptr<const Mesh>& mesh, Vector3 p, Vector3 size,
                 float yaw = 0) { f.items.push_back({mesh, m, TRS(p, Euler(0, yaw, 0), size), 0}); };

  // Ground and the courtyard's walls: 60 × 60 m, walls in 3 m segments of varied height.
  add(earth, cube, {0, -0.5f, 0}, {64, 1, 64});
  for (int side = 0; side < 4; ++side) {
    for (int i = 0; i < 20; ++i) {
      // Centres run from -28.5 to -28.5 + 3 × 19 = 28.5, so twenty 3 m pieces cover -30 to 30
      // without gaps. A centre height of h / 2 puts each foot on the ground, whose top face is at
      // -0.5 + 0.5 = 0.
      float along = -28.5f + 3.0f * static_cast<float>(i);
      float h = rng.Range(4.0f, 6.5f);
      Vector3 p = side < 2 ? Vector3(along, h / 2, side == 0 ? -30.0f : 30.0f)
                           : Vector3(side == 2 ? -30.0f : 30.0f, h / 2, along);
      Vector3 size = side < 2 ? Vector3(3, h, 1.2f) : Vector3(1.2f, h, 3);
      add(stone, cube, p, size);
    }
  }
  // Pillars, some with a torch; ruined walls; crates and trees.
  for (int i = 0; i < 40; ++i) {
    Vector3 p(rng.Range(-25, 25), 2.5f, rng.Range(-25, 25));
    add(stone, cube, p, {1.2f, 5, 1.2f});
    // i % 5 == 0 holds for 0, 5, 10 up to 35, which gives eight torches from forty pillars. The
    // size check keeps that limit if the number of pillars grows.
    if (scene.torchPositions.size() < 8 && i % 5 == 0) {
      Vector3 torch = p + Vector3(0, 0.3f, -0.8f);
      add(ember, cube, torch, Vector3(0.25f));
      scene.torchPositions.push_back(torch);
    }
  }
  for (int i = 0; i < 30; ++i) {
    add(moss, cube, {rng.Range(-25, 25), 0.6f, rng.Range(-25, 25)}, {rng.Range(2, 5), 1.2f, 0.6f}, rng.Range(0, 180));
  }
  for (int i = 0; i < 140; ++i) {
    float s = rng.Range(0.6f, 1.3f);
    Vector3 p(rng.Range(-27, 27), s / 2, rng.Range(-27, 27));
    add(wood, cube, p, Vector3(s), rng.Range(0, 90));
    // Every fourth crate carries a smaller one, 35 in all. For s = 1 the upper centre is at 0.5 +
    // 0.9 = 1.4 and its half height is 0.4, so it rests on the lower crate's top at 1.
    if (i % 4 == 0) add(wood, cube, p + Vector3(0, s * 0.9f, 0), Vector3(s * 0.8f), rng.Range(0, 90));
  }
  for (int i = 0; i < 12; ++i) {
    add(bark, cube, {rng.Range(-27, 27), 3, rng.Range(-27, 27)}, {0.5f, 6, 0.5f}, rng.Range(0, 90));
  }
  // Thirty characters.
  for (int i = 0; i < 30; ++i) {
    add(flesh, capsule, {rng.Range(-20, 20), 1, rng.Range(-10, 25)}, Vector3(1), rng.Range(0, 360));
  }

  for (Vector3 p : scene.torchPositions) {
    PointLight light;
    light.position = p + Vector3(0, 0.4f, -0.3f);
    light.color = {1.0f, 0.6f, 0.25f, 1};
    light.range = 9;
    light.intensity = 2.2f;
    f.pointLights.push_back(light);
  }
  f.directionalLights.push_back({{0.3f, -1, 0.5f}, {0.35f, 0.42f, 0.6f, 1}, 0.25f});
  f.ambient = {0.045f, 0.05f, 0.07f, 1};
  f.fog.mode = FogMode::ExponentialSquared;
  f.fog.color = {0.055f, 0.06f, 0.075f, 1};
  // In the usual exp(-(density × distance)²) form, a surface 30 m away keeps exp(-1.35²), about 16
  // percent of its own colour.
  f.fog.density = 0.045f;

  auto sky = std::make_shared<Material>("night", "Skybox/Cubemap");
  sky->SetTexture("_Tex", Recipe({{"recipe", "sky"}, {"size", 512}, {"seed", 2}, {"stars", 0.0015},
                                  {"moon", {-0.4, 0.45, 1}}, {"moonSize", 3.5}}));
  f.sky = sky;

  Result<std::shared_ptr<Font>> font = Font::Load(Font::kDefaultPath);
  if (!font.ok()) {
    std::fprintf(stderr, "%s\n", font.message().c_str());
    std::exit(1);
  }
  scene.font = *font;
  return scene;
}

// Torch sparks: rising, flickering additive quads.
void FillParticles(Scene& scene, int frame, const std::shared_ptr<const Material>& sparks) {
  scene.frame.particles.clear();
  ParticleBatch batch;
  batch.material = sparks;
  // The seed changes once in three frames: frames 0 to 2 use 0, frames 3 to 5 use 1. The sideways
  // jitter holds for that long while the height moves on with each frame.
  Scatter rng{static_cast<std::uint32_t>(frame / 3)};
  for (Vector3 p : scene.torchPositions) {
    for (int k = 0; k < 12; ++k) {
      // Twelve phases 0.083 apart spread the sparks over a cycle of 100 frames. At frame 50 with k
      // = 3, rise is 0.5 + 0.249 = 0.749, which puts the quad 0.724 m above the torch with size
      // 0.088 and opacity 0.2. Both shrink to zero as rise nears 1, which hides the jump back to
      // the bottom.
      float rise = std::fmod(static_cast<float>(frame) * 0.01f + static_cast<float>(k) * 0.083f, 1.0f);
      batch.quads.push_back({p + Vector3(rng.Range(-0.1f, 0.1f), 0.2f + rise * 0.7f, rng.Range(-0.1f, 0.1f)),
                             0.35f * (1 - rise), {1.0f, 0.5f, 0.15f, 0.8f * (1 - rise)}, rise * 90});
    }
  }
  scene.frame.particles.push_back(std::move(batch));
}

void FillHud(Scene& scene, int frame) {
  UiBatch& ui = scene.frame.ui;
  ui.Clear();
  // Returns its own copy of the quad it has just added. Callers use the copy as a template, and
  // their changes show only after another AddQuad.
  auto quad = [&](ScreenRect r, Color c) {
    UiQuad q;
    q.rect = r;
    q.color = c;
    ui.AddQuad(q);
    return q;
  };
  quad({24, 650, 300, 24}, {0, 0, 0, 0.6f});
  // The call adds an empty quad as well as supplying the template for the bar, and both count
  // toward the twenty.
  UiQuad health = quad({0, 0, 0, 0}, {0, 0, 0, 0});
  health.rect = {28, 654, 292, 16};
  health.color = {0.7f, 0.08f, 0.05f, 0.9f};
  health.fill = FillMethod::Horizontal;
  // Swings between 0.1 and 0.9 over about 314 frames, so the bar is neither empty nor full.
  health.fillAmount = 0.5f + 0.4f * std::sin(static_cast<float>(frame) * 0.02f);
  ui.AddQuad(health);
  for (int i = 0; i < 8; ++i) quad({1000.0f + 30 * static_cast<float>(i), 660, 20, 36}, {0.85f, 0.7f, 0.3f, 0.9f});
  // Both bars centre on the middle of 1280 × 720: 638 + 2 = 640 and 350 + 10 = 360. HUD positions
  // are fixed pixels, so they have to move if kWidth or kHeight changes.
  quad({638, 350, 4, 20}, {1, 1, 1, 0.8f});  // crosshair
  quad({630, 358, 20, 4}, {1, 1, 1, 0.8f});
  quad({1100, 20, 160, 160}, {0, 0, 0, 0.45f});  // minimap frame
  quad({1176, 96, 8, 8}, {0.9f, 0.1f, 0.1f, 1});
  UiQuad reload;
  reload.rect = {610, 400, 60, 60};
  reload.color = {1, 1, 1, 0.7f};
  reload.fill = FillMethod::Radial360;
  reload.fillAmount = std::fmod(static_cast<float>(frame) * 0.01f, 1.0f);
  ui.AddQuad(reload);
  quad({24, 24, 220, 70}, {0, 0, 0, 0.5f});
  quad({24, 100, 220, 4}, {0.7f, 0.08f, 0.05f, 0.9f});
  UiQuad compass = quad({540, 20, 200, 24}, {0, 0, 0, 0.5f});
  compass.rect = {636, 18, 8, 28};
  compass.color = {1, 1, 1, 0.9f};
  compass.rotation = 45;
  ui.AddQuad(compass);

  auto text = [&](const std::string& s, int size, ScreenRect r, TextAlign align, Color c) {
    UiText t;
    t.text = s;
    t.style.size = size;
    t.style.align = align;
    t.style.verticalAlign = TextVerticalAlign::Middle;
    t.color = c;
    t.rect = r;
    ui.AddText(*scene.font, t);
  };
  text("KILLS " + std::to_string(frame / 40), 28, {34, 28, 200, 34}, TextAlign::Left, {0.95f, 0.9f, 0.85f, 1});
  text("WAVE 3", 18, {34, 62, 200, 26}, TextAlign::Left, {0.8f, 0.75f, 0.7f, 1});
  text("30 / 90", 32, {1000, 610, 240, 40}, TextAlign::Right, {0.95f, 0.9f, 0.85f, 1});
  // Goes up by one every 60 frames within 10 to 59, which keeps two digits: frame 2999 shows 02:59
  // and frame 3000 shows 02:10 again.
  text("02:" + std::to_string(10 + (frame / 60) % 50), 24, {540, 50, 200, 30}, TextAlign::Center, {1, 1, 1, 0.9f});
  text("Hold the gate until dawn", 20, {340, 680, 600, 30}, TextAlign::Center, {0.85f, 0.8f, 0.7f, 0.9f});
}

}  // namespace

int main(int argc, char** argv) {
  int frames = 600;
  std::string screenshot;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
      // atoi gives 0 for text that is not a number. Raising that to 1 keeps the division by the
      // frame count defined in the report.
      frames = std::max(1, std::atoi(argv[++i]));
    } else if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) {
      screenshot = argv[++i];
    }
  }
  WindowDesc desc;
  desc.title = "render bench";
  desc.width = kWidth;
  desc.height = kHeight;
  // Waiting for the display's refresh would cap the frame rate and hide the cost of rendering.
  desc.vsync = false;
  desc.resizable = false;
  Result<std::unique_ptr<Window>> window = Window::Create(desc);
  if (!window.ok()) {
    // A machine that cannot open a window counts as a skipped run, with exit code 0; a renderer
    // that fails after that is an error with code 1.
    std::printf("render_bench: skipped (%s)\n", window.message().c_str());
    return 0;
  }
  // Declared after the window, so it is destroyed before it when main returns.
  Result<std::unique_ptr<Renderer>> renderer = Renderer::Create();
  if (!renderer.ok()) {
    std::printf("render_bench: %s\n", renderer.message().c_str());
    return 1;
  }
  Scene scene = BuildScene();
  auto sparks = std::make_shared<Material>("sparks", "Particles/Additive");
  sparks->mainTexture = Recipe({{"recipe", "fog"}, {"size", 32}, {"color", {1, 1, 1}}});

  // Draws and shows frame n. The path depends on n alone: at n = 150, t is 0.25 and the camera
  // stands at x = 4, z = -21.5 with a yaw of 30 degrees. A run of 1200 frames therefore walks 20
  // m, one of 600 frames 10 m.
  auto frameAt = [&](int n) {
    // A slow walk across the courtyard, looking around.
    float t = static_cast<float>(n) / 600.0f;
    RenderCamera camera;
    camera.position = {std::sin(t * 6.28f) * 4, 1.7f, -24 + 10 * t};
    camera.rotation = Euler(6, std::sin(t * 6.28f) * 30, 0);
    camera.fieldOfView = 60;
    camera.farClip = 120;
    scene.frame.cameras = {camera};
    FillParticles(scene, n, sparks);
    FillHud(scene, n);
    glm::ivec2 size = (*window)->DrawableSize();
    // A failed render is printed but does not stop the run, and its frame still counts in the
    // timing.
    if (Status s = (*renderer)->Render(scene.frame, size); !s) std::printf("render_bench: %s\n", s.message().c_str());
    (*renderer)->Present(size);
    (*window)->Swap();
  };

  for (int n = 0; n < 30; ++n) frameAt(n);  // shaders, uploads and the driver's caches settle
  if (!screenshot.empty()) {
    // The warm-up ended on frame 29, so frame 0 is drawn again to make the picture match the first
    // timed frame. Writing the file happens before the clock starts.
    frameAt(0);
    if (Status s = (*renderer)->Screenshot(screenshot); !s) std::printf("render_bench: %s\n", s.message().c_str());
  }
  std::vector<PlatformEvent> events;
  auto start = std::chrono::steady_clock::now();
  for (int n = 0; n < frames; ++n) {
    frameAt(n);
    (*window)->PollEvents(events);
    events.clear();
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  // LP_NUM_THREADS sets how many threads llvmpipe rasterises with, so the figures of two runs
  // compare only when it and the core count match.
  const char* lpThreads = std::getenv("LP_NUM_THREADS");
  const RenderStats& stats = (*renderer)->stats();
  std::printf("render_bench: %d × %d, %d frames in %.2f s\n", kWidth, kHeight, frames, seconds);
  std::printf("  fps            %.1f (%.2f ms per frame)\n", frames / seconds, seconds * 1000.0 / frames);
  // The string made by to_string lives until the end of the whole printf statement, which keeps
  // its c_str pointer valid there.
  std::printf("  cores          %s (LP_NUM_THREADS %s, nproc %u)\n",
              lpThreads != nullptr ? lpThreads : std::to_string(std::thread::hardware_concurrency()).c_str(),
              lpThreads != nullptr ? lpThreads : "unset", std::thread::hardware_concurrency());
  std::printf("  driver         %s\n", (*renderer)->Driver().c_str());
  std::printf("  scene          %zu items, %zu point lights, %d particles\n", scene.frame.items.size(),
              scene.frame.pointLights.size(), stats.particles);
  std::printf("  last frame     %d draw calls, %d items drawn, %d culled, %lld triangles\n", stats.drawCalls,
              stats.itemsDrawn, stats.itemsCulled, stats.triangles);
  return 0;
}
