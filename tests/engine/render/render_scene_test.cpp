// A fixture scene file (camera, moonlight and a torch, a lit box, fog, a far box, a
// Canvas with a label), with world-space panels added by some tests, loaded into a
// TestWorld and drawn by the render system in a hidden window; its screenshot's pixels
// show each where it belongs. Runs only where a display is available (./test runs the
// suite under xvfb-run); skipped elsewhere.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/world.h"
#include "engine/effects/effects_system.h"
#include "engine/effects/register_effects_types.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/register_render_types.h"
#include "engine/render/render_system.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/gui.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/register_ui_types.h"
#include "engine/ui/ui_system.h"
#include "tests/engine/render/gl_test_context.h"
#include "tests/support/test_world.h"

namespace nf {
namespace {

constexpr int kWidth = testing::kGlWidth;
constexpr int kHeight = testing::kGlHeight;
const Color kSky(0.1f, 0.2f, 0.6f, 1);
const Color kFog(0.5f, 0.5f, 0.5f, 1);
const std::filesystem::path kShot = "/tmp/render_components.png";

float Luminance(Color c) { return (c.r + c.g + c.b) / 3; }

bool Near(Color a, Color b, float tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

std::string Describe(Color c) {
  // Built with append: GCC 12 reports a false -Wrestrict for the nested "+" form.
  std::string text = "(";
  text.append(std::to_string(c.r)).append(", ").append(std::to_string(c.g)).append(", ").append(std::to_string(c.b));
  return text.append(")");
}

std::string ReadFixture(const char* name) {
  std::ifstream in(std::filesystem::path(__FILE__).parent_path() / "fixtures" / name);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A screenshot as colours; x from the left, y from the top.
struct Shot {
  Texture png;
  Color At(int x, int y) const {
    auto p = png.Pixel(x, y);
    return Color(p[0], p[1], p[2], p[3]) / 255.0f;
  }
};

class RenderScene : public ::testing::Test {
 protected:
  void SetUp() override {
    if (testing::Gl().window == nullptr || testing::Gl().renderer == nullptr) GTEST_SKIP() << testing::Gl().unavailable;
    World& world = test_.world();
    RegisterUiTypes(world.types());
    RegisterEffectsTypes(world.types());
    RegisterRenderTypes(world.types());
    // The systems as the program adds them, the screen UI and the GUI as overlays.
    Input& input = world.AddSystem(std::make_unique<Input>());
    input.screenSize = Vector2(kWidth, kHeight);
    UISystem& ui = world.AddSystem(std::make_unique<UISystem>(input));
    world.AddSystem(std::make_unique<EffectsSystem>());
    GuiSystem& gui = world.AddSystem(std::make_unique<GuiSystem>(input, ui.font()));
    Result<std::unique_ptr<RenderSystem>> render = RenderSystem::Create(world, *testing::Gl().window);
    ASSERT_TRUE(render.ok()) << render.message();
    render_ = &world.AddSystem(std::move(*render));
    render_->AddOverlay([&world, &ui](UiBatch& batch, Vector2) { ui.BuildBatch(world, batch); });
    render_->AddOverlay([&gui](UiBatch& batch, Vector2) { batch.Append(gui.batch()); });

    test_.assets().Write("materials/fixture_sky.json",
                         R"({"shader": "Skybox/Cubemap", "textures": {"_Tex": {"recipe": "sky", "size": 8, "stars": 0,
                             "top": [0.1, 0.2, 0.6], "horizon": [0.1, 0.2, 0.6], "bottom": [0.1, 0.2, 0.6]}}})");
    Status loaded = test_.LoadSceneText(ReadFixture("lit_box_scene.json"));
    ASSERT_TRUE(loaded.ok()) << loaded.message();
  }

  // Runs a frame and reads its screenshot back from `path`.
  Shot Draw(const std::filesystem::path& path = kShot) {
    test_.Step();
    Status written = render_->Screenshot(path);
    EXPECT_TRUE(written.ok()) << (written.ok() ? "" : written.message());
    Result<Texture> png = LoadPng(path);
    EXPECT_TRUE(png.ok()) << (png.ok() ? "" : png.message());
    EXPECT_EQ(png.ok() ? png->width() : 0, kWidth);
    return Shot{png.ok() ? std::move(*png) : Texture::Flat("empty", 1, 1, {0, 0, 0, 255})};
  }

  Camera& MainCamera() {
    Camera* camera = RenderSystem::MainCamera(test_.world());
    EXPECT_NE(camera, nullptr);
    return *camera;
  }

  testing::TestWorld test_;
  RenderSystem* render_ = nullptr;
};

TEST_F(RenderScene, ShowsTheSkyTheLitBoxTheFoggedFarBoxAndTheLabel) {
  Shot shot = Draw();
  ASSERT_EQ(shot.png.height(), kHeight);

  // The sky along the top, right of the label.
  for (int x = 220; x < kWidth; x += 10) {
    EXPECT_TRUE(Near(shot.At(x, 2), kSky, 0.02f)) << "x " << x << " " << Describe(shot.At(x, 2));
  }

  // The box in the middle, brighter on the side that faces the torch.
  Color litSide = shot.At(kWidth / 2 - 20, kHeight / 2);
  Color farSide = shot.At(kWidth / 2 + 20, kHeight / 2);
  EXPECT_FALSE(Near(shot.At(kWidth / 2, kHeight / 2), kSky, 0.05f));
  EXPECT_GT(Luminance(litSide), Luminance(farSide) + 0.2f) << Describe(litSide) << " vs " << Describe(farSide);
  EXPECT_GT(Luminance(farSide), 0.02f);

  // The red box's front face is 33 m away in fog from 10 to 40 m: 7/30 of red is left.
  Vector3 farCentre = MainCamera().WorldToScreenPoint({10, 1.5f, 35}, Vector2(kWidth, kHeight));
  Color far = shot.At(static_cast<int>(farCentre.x), static_cast<int>(farCentre.y));
  float keep = (40.0f - 33.0f) / 30.0f;
  Color expected = kFog * (1 - keep) + Color(1, 0, 0, 1) * keep;
  EXPECT_TRUE(Near(far, expected, 0.06f)) << Describe(far) << " expected " << Describe(expected);

  // White label pixels inside the label's rectangle (10, 10, 200 × 50) and none elsewhere
  // in the top rows.
  int inside = 0;
  int outside = 0;
  for (int y = 0; y < 80; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if (Luminance(shot.At(x, y)) < 0.8f) continue;
      bool inLabel = x >= 9 && x <= 211 && y >= 9 && y <= 61;
      (inLabel ? inside : outside) += 1;
    }
  }
  EXPECT_GT(inside, 150);
  EXPECT_EQ(outside, 0);
  EXPECT_GT(render_->stats().itemsDrawn, 1);
}

TEST_F(RenderScene, AFarClipOfOneMetreLeavesOnlyTheSky) {
  MainCamera().farClipPlane = 1;
  test_.world().Find("HUD")->SetActive(false);
  Shot shot = Draw(std::filesystem::temp_directory_path() / "nightfort_render_far_clip.png");
  int other = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) other += Near(shot.At(x, y), kSky, 0.02f) ? 0 : 1;
  }
  EXPECT_EQ(other, 0);
  EXPECT_EQ(render_->stats().itemsDrawn, 0);
}

TEST_F(RenderScene, ADisabledRendererAndAnInactiveObjectDrawNothing) {
  test_.world().Find("Far Box")->SetActive(false);
  test_.world().Find("Box")->GetComponent<MeshRenderer>()->SetEnabled(false);
  Shot shot = Draw(std::filesystem::temp_directory_path() / "nightfort_render_nothing.png");
  EXPECT_EQ(render_->stats().itemsDrawn, 0);
  EXPECT_TRUE(Near(shot.At(kWidth / 2, kHeight / 4), kSky, 0.02f));
}

TEST_F(RenderScene, OverlaysDrawOverTheSceneInTheOrderAdded) {
  render_->AddOverlay([](UiBatch& batch, Vector2 screen) {
    UiQuad quad;
    quad.rect = {screen.x - 20, screen.y - 20, 20, 20};
    quad.color = {1, 0, 0, 1};
    batch.AddQuad(quad);
  });
  render_->AddOverlay([](UiBatch& batch, Vector2 screen) {
    UiQuad quad;
    quad.rect = {screen.x - 10, screen.y - 10, 10, 10};
    quad.color = {0, 1, 0, 1};
    batch.AddQuad(quad);
  });
  Shot shot = Draw(std::filesystem::temp_directory_path() / "nightfort_render_overlay.png");
  EXPECT_TRUE(Near(shot.At(kWidth - 15, kHeight - 15), {1, 0, 0, 1}, 0.01f));
  EXPECT_TRUE(Near(shot.At(kWidth - 5, kHeight - 5), {0, 1, 0, 1}, 0.01f));
}

TEST_F(RenderScene, WorldSpacePanelsStandInTheSceneBehindWhatIsInFrontOnTheirLayers) {
  // Green 1 × 0.2 m panels facing the camera: one in front of the box, one straight
  // behind it, one up right on a layer the camera does not draw, and one
  // scaled six times in the fog 35 m away.
  World& world = test_.world();
  auto panel = [&](const char* name, Vector3 position, int layer, float scale = 1) {
    GameObject& object = world.CreateGameObject(name);
    object.transform().SetPosition(position);
    object.transform().SetLocalScale(Vector3(scale));
    object.layer = layer;
    object.AddComponent<Canvas>().renderMode = CanvasRenderMode::WorldSpace;
    object.AddComponent<RectTransform>().sizeDelta = {1, 0.2f};
    object.AddComponent<Image>().color = {0, 1, 0, 1};
    return position;
  };
  const Vector3 inFront = panel("In Front", {-0.3f, 1.6f, 2.2f}, 0);
  const Vector3 behind = panel("Behind", {0, 1.5f, 8}, 0);
  const Vector3 unseen = panel("Unseen", {0.8f, 2.3f, 2.5f}, 5);
  const Vector3 fogged = panel("Fogged", {-12, 5, 33}, 0, 6);
  MainCamera().cullingMask &= ~(1u << 5);
  Shot shot = Draw(std::filesystem::temp_directory_path() / "nightfort_render_world_ui.png");
  auto pixel = [&](Vector3 at) {
    Vector3 p = MainCamera().WorldToScreenPoint(at, Vector2(kWidth, kHeight));
    return shot.At(static_cast<int>(p.x), static_cast<int>(p.y));
  };
  const Color green(0, 1, 0, 1);
  EXPECT_TRUE(Near(pixel(inFront), green, 0.02f)) << Describe(pixel(inFront));
  EXPECT_FALSE(Near(pixel(behind), green, 0.3f)) << "the box hides it: " << Describe(pixel(behind));
  EXPECT_FALSE(Near(pixel(unseen), green, 0.3f)) << Describe(pixel(unseen));
  EXPECT_FALSE(Near(pixel(inFront + Vector3(0, 0.2f, 0)), green, 0.3f)) << "0.2 m tall, the box above it";
  // In linear fog from 10 to 40 m, (40 - d) / 30 of its green is left at d metres.
  const float keep = (40.0f - Distance(fogged, MainCamera().transform().position())) / 30.0f;
  const Color foggedGreen = kFog * (1 - keep) + green * keep;
  EXPECT_TRUE(Near(pixel(fogged), foggedGreen, 0.03f)) << Describe(pixel(fogged)) << " expected " << Describe(foggedGreen);
}

}  // namespace
}  // namespace nf
