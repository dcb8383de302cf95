// The shipped player drawn in a hidden window, a flat wall a little beyond the tip of
// its pistol: the held gun shows whole over the wall and goes when it is put away, and
// aiming the sniper rifle covers the screen with its scope around a clear round view.
// Runs only where a display is available (./test runs the suite under xvfb-run).
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/register_physics_types.h"
#include "engine/render/camera.h"
#include "engine/render/register_render_types.h"
#include "engine/render/render_system.h"
#include "engine/render/texture.h"
#include "engine/ui/ui_system.h"
#include "framework/character_inventory.h"
#include "framework/third_person_controller.h"
#include "tests/engine/render/gl_test_context.h"
#include "tests/player/player_fixture.h"

namespace nf::testing {
namespace {

const Color kWall(0.2f, 0.6f, 0.9f, 1);
const std::filesystem::path kShot = "/tmp/view_model_gl.png";

bool Near(Color a, Color b, float tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

class ViewModelGlTest : public PlayerWorldTest {
 protected:
  ViewModelGlTest() : PlayerWorldTest(Rays::Physics) {}

  void SetUp() override {
    if (Gl().window == nullptr || Gl().renderer == nullptr) GTEST_SKIP() << Gl().unavailable;
    RegisterPhysicsTypes(world().types());
    RegisterRenderTypes(world().types());
    world().AddSystem(std::make_unique<PhysicsSystem>());
    input = &world().AddSystem(std::make_unique<Input>());
    input->screenSize = Vector2(kGlWidth, kGlHeight);
    UISystem& ui = world().AddSystem(std::make_unique<UISystem>(*input));
    Result<std::unique_ptr<RenderSystem>> render = RenderSystem::Create(world(), *Gl().window);
    ASSERT_TRUE(render.ok()) << render.message();
    render_ = &world().AddSystem(std::move(*render));
    render_->AddOverlay([this, &ui](UiBatch& batch, Vector2) { ui.BuildBatch(world(), batch); });
    UseShippedPlayer();
    // The pistol's muzzle is 0.65 m ahead of the eye; the wall's face is at 0.58 m.
    Status loaded = test_.LoadSceneText(R"({"name": "Fixture", "objects": [
      {"prefab": "player"},
      {"name": "Wall", "position": [0, 1.6, 0.6], "scale": [8, 8, 0.04],
       "components": [{"type": "MeshRenderer", "mesh": "Cube",
                       "material": {"shader": "Unlit/Color", "color": [0.2, 0.6, 0.9]}}]}]})");
    ASSERT_TRUE(loaded.ok()) << loaded.message();
    Step();
    player = world().FindWithTag("Player");
    controller = player->GetComponent<ThirdPersonController>();
    weapons = &player->GetComponent<CharacterInventory>()->Weapons;
  }

  Texture Draw(int frames = 1) {
    Step(frames);
    Status written = render_->Screenshot(kShot);
    EXPECT_TRUE(written.ok()) << (written.ok() ? "" : written.message());
    Result<Texture> png = LoadPng(kShot);
    EXPECT_TRUE(png.ok()) << (png.ok() ? "" : png.message());
    return png.ok() ? std::move(*png) : Texture::Flat("empty", kGlWidth, kGlHeight, std::vector<std::uint8_t>(kGlWidth * kGlHeight * 4));
  }
  static Color At(const Texture& shot, Vector2 pixel) {
    auto p = shot.Pixel(static_cast<int>(pixel.x), static_cast<int>(pixel.y));
    return Color(p[0], p[1], p[2], p[3]) / 255.0f;
  }

  Input* input = nullptr;
  RenderSystem* render_ = nullptr;
  GameObject* player = nullptr;
  ThirdPersonController* controller = nullptr;
  std::vector<WeaponDescription>* weapons = nullptr;
};

TEST_F(ViewModelGlTest, TheHeldGunShowsWholeOverAWallItReachesIntoAndGoesWhenPutAway) {
  controller->InputEquip((*weapons)[0]);
  Step();
  // A point on the pistol's slide 0.63 m ahead of the eye, behind the wall's face.
  const Transform& slide = world().Find("Slide")->transform();
  const Vector3 tip = slide.position() + slide.forward() * 0.075f;
  const Camera* view = RenderSystem::MainCamera(world());
  const Vector3 onScreen = view->WorldToScreenPoint(tip, Vector2(kGlWidth, kGlHeight));
  ASSERT_GT(onScreen.z, 0.6f);
  EXPECT_GT(onScreen.x, kGlWidth / 2.0f);   // right of the centre
  EXPECT_GT(onScreen.y, kGlHeight / 2.0f);  // and below it

  Texture held = Draw();
  EXPECT_TRUE(Near(At(held, Vector2(kGlWidth / 2.0f, kGlHeight / 3.0f)), kWall, 0.02f));
  EXPECT_FALSE(Near(At(held, Vector2(onScreen)), kWall, 0.2f));

  controller->InputEquip(WeaponDescription{});
  Texture empty = Draw(2);
  EXPECT_TRUE(Near(At(empty, Vector2(onScreen)), kWall, 0.02f));
}

TEST_F(ViewModelGlTest, AimingTheSniperRifleCoversTheScreenAroundTheScopesRoundView) {
  controller->InputEquip((*weapons)[3]);
  PlatformEvent aim;
  aim.type = PlatformEventType::MouseButtonDown;
  aim.button = MouseButton::Right;
  input->Queue(aim);
  Texture scoped = Draw(30);
  // Between the cross hairs inside the view the wall shows; the corners are black.
  EXPECT_TRUE(Near(At(scoped, Vector2(kGlWidth * 0.6f, kGlHeight * 0.4f)), kWall, 0.02f));
  for (Vector2 corner : {Vector2(2, 2), Vector2(kGlWidth - 3, 2), Vector2(2, kGlHeight - 3), Vector2(kGlWidth - 3, kGlHeight - 3)}) {
    EXPECT_TRUE(Near(At(scoped, corner), Color(0, 0, 0, 1), 0.02f)) << corner.x << ", " << corner.y;
  }
  // Just beyond the rim, left and right of the view's centre.
  EXPECT_TRUE(Near(At(scoped, Vector2(kGlWidth / 2.0f - kGlHeight * 0.48f, kGlHeight / 2.0f)), Color(0, 0, 0, 1), 0.02f));
  EXPECT_TRUE(Near(At(scoped, Vector2(kGlWidth / 2.0f + kGlHeight * 0.48f, kGlHeight / 2.0f)), Color(0, 0, 0, 1), 0.02f));
}

}  // namespace
}  // namespace nf::testing
