// The presentation components on small hand-made scenes: the torch's flicker, the sky,
// the camera chosen by quality, the developer's camera switch and the mouse lock.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/effects/effects_system.h"
#include "engine/effects/particle_system.h"
#include "engine/input/input.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_generators.h"
#include "engine/render/mesh_ref.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/texture.h"
#include "presentation/mouse_lock.h"
#include "presentation/quality_setup.h"
#include "presentation/skybox_replacer.h"
#include "presentation/swich_cameras.h"
#include "presentation/twinkle.h"
#include "tests/support/test_world.h"

namespace nf::testing {
namespace {

class Presentation : public ::testing::Test {
 protected:
  World& world() { return test_.world(); }

  // A mesh renderer on a new child of `parent` with a material of that name.
  MeshRenderer& AddRenderer(GameObject& parent, const std::string& objectName, const std::string& materialName) {
    GameObject& object = world().CreateGameObject(objectName, &parent.transform());
    MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
    renderer.mesh = MeshRef{"Cube", BuiltinMesh("Cube")};
    renderer.SetSharedMaterial(std::make_shared<Material>(materialName, "Standard"));
    return renderer;
  }

  TestWorld test_;
};

// ---- twinkle ----

TEST_F(Presentation, TwinkleMovesTheLightTowardTheFlameAndBrightensItByTheFlamesSize) {
  GameObject& torch = world().CreateGameObject("Torch");
  MeshRenderer& head = AddRenderer(torch, "Head", "mat_torch_01_glow");
  MeshRenderer& flame = AddRenderer(torch, "fx_fire", "Flame");
  flame.transform().SetPosition({0, 2, 0});
  flame.transform().SetLocalScale({1, 2, 2});  // bounds size (1, 2, 2): length 3
  GameObject& lamp = world().CreateGameObject("Light", &torch.transform());
  Light& light = lamp.AddComponent<Light>();
  light.intensity = 1.5f;
  twinkle& flicker = torch.AddComponent<twinkle>();
  test_.Step();

  EXPECT_EQ(flicker.fire.get(), &flame);
  EXPECT_EQ(flicker.torchLight.get(), &light);
  EXPECT_FLOAT_EQ(flicker.baseIntensity, 1.5f);
  ASSERT_TRUE(flicker.fireSource);
  EXPECT_EQ(flicker.fireSource.get(), head.sharedMaterial().get()) << "the head's own copy glows";
  // One frame: the light closed 30 % of the way to the flame's centre.
  EXPECT_NEAR(lamp.transform().position().y, 0.6f, 1e-4f);
  EXPECT_FLOAT_EQ(light.intensity, 1.5f + 3);
  const Color glow = flicker.fireSource->GetColor("_EmissionColor");
  EXPECT_FLOAT_EQ(glow.r, 3.0f / 3 + 2.3f);
  EXPECT_FLOAT_EQ(glow.a, glow.r);
  test_.Step();
  EXPECT_NEAR(lamp.transform().position().y, 0.6f + 0.3f * (2 - 0.6f), 1e-4f);
}

TEST_F(Presentation, TwinkleFollowsAParticleFlameWhoseBoundsMoveFromFrameToFrame) {
  world().AddSystem(std::make_unique<EffectsSystem>());
  GameObject& torch = world().CreateGameObject("Torch");
  GameObject& flame = world().CreateGameObject("fx_fire", &torch.transform());
  ParticleSystem& particles = flame.AddComponent<ParticleSystem>();
  particles.rateOverTime = 30;
  particles.startLifetime = 0.6f;
  particles.startSpeed = 0.9f;
  flame.AddComponent<ParticleSystemRenderer>();
  Light& light = world().CreateGameObject("Light", &torch.transform()).AddComponent<Light>();
  light.intensity = 1;
  twinkle& flicker = torch.AddComponent<twinkle>();
  test_.Step(30);
  const float first = light.intensity;
  test_.Step(7);
  EXPECT_EQ(flicker.fire.get(), flame.GetComponent<ParticleSystemRenderer>());
  EXPECT_GT(first, 1.0f);
  EXPECT_NE(light.intensity, first) << "the light flickers with the flame";
}

TEST_F(Presentation, AFlameThatIsTheFirstRendererLeavesTheTorchWithoutAGlowingMaterial) {
  GameObject& torch = world().CreateGameObject("Torch");
  AddRenderer(torch, "fx_fire", "Flame");
  MeshRenderer& head = AddRenderer(torch, "Head", "mat_torch_01");
  world().CreateGameObject("Light", &torch.transform()).AddComponent<Light>();
  twinkle& flicker = torch.AddComponent<twinkle>();
  test_.Step(2);
  EXPECT_TRUE(flicker.fire);
  EXPECT_FALSE(flicker.fireSource) << "the material scan stops at the flame";
  EXPECT_EQ(head.sharedMaterial()->GetColor("_EmissionColor").r, 0);
}

TEST_F(Presentation, OfTwoTorchMaterialsBeforeTheFlameTheLaterOneGlows) {
  GameObject& torch = world().CreateGameObject("Torch");
  MeshRenderer& early = AddRenderer(torch, "Head", "mat_torch_01");
  MeshRenderer& later = AddRenderer(torch, "Ring", "mat_torch_01 (ring)");
  AddRenderer(torch, "Post", "Wood");
  AddRenderer(torch, "fx_fire", "Flame");
  twinkle& flicker = torch.AddComponent<twinkle>();
  test_.Step();
  EXPECT_EQ(flicker.fireSource.get(), later.sharedMaterial().get());
  EXPECT_GT(later.sharedMaterial()->GetColor("_EmissionColor").r, 2.3f);
  EXPECT_EQ(early.sharedMaterial()->GetColor("_EmissionColor").r, 0);
  EXPECT_FALSE(flicker.torchLight) << "no light: the glow still follows the flame";
}

TEST_F(Presentation, ATorchWithoutAFlameLeavesItsLightAlone) {
  GameObject& torch = world().CreateGameObject("Torch");
  AddRenderer(torch, "Head", "mat_torch_01");
  GameObject& lamp = world().CreateGameObject("Light", &torch.transform());
  lamp.transform().SetPosition({1, 2, 3});
  Light& light = lamp.AddComponent<Light>();
  light.intensity = 2;
  twinkle& flicker = torch.AddComponent<twinkle>();
  test_.Step(3);
  EXPECT_FLOAT_EQ(flicker.baseIntensity, 0);
  EXPECT_FLOAT_EQ(light.intensity, 2);
  EXPECT_EQ(lamp.transform().position(), Vector3(1, 2, 3));
}

// ---- SkyboxReplacer ----

std::shared_ptr<const Texture> SkyCube() {
  std::array<Texture, kCubeFaces> faces;
  for (Texture& face : faces) face = Texture::Flat("face", 1, 1, {10, 20, 30, 255});
  return std::make_shared<const Texture>(*Texture::Cube("sky", faces));
}

TEST_F(Presentation, TheSkyboxReplacerMakesTheCubeMapTheScenesSky) {
  RenderSystem& render = world().AddSystem(std::make_unique<RenderSystem>(world()));
  SkyboxReplacer& sky = world().CreateGameObject("Sky").AddComponent<SkyboxReplacer>();
  sky.skyCube.texture = SkyCube();
  test_.Step();
  ASSERT_TRUE(render.settings().skybox);
  EXPECT_EQ(render.settings().skybox->name, "Skybox");
  EXPECT_EQ(render.settings().skybox->shader, "Skybox/Cubemap");
  EXPECT_EQ(render.settings().skybox->GetTexture("_Tex"), sky.skyCube.texture);
  EXPECT_EQ(sky.skyboxMaterial(), sky.skyboxMaterial()) << "made once";
}

TEST_F(Presentation, WithoutTheSkyShaderTheReplacerSaysSoAndLeavesTheSky) {
  RenderSystem& render = world().AddSystem(std::make_unique<RenderSystem>(world()));
  auto before = std::make_shared<Material>("Night", "Skybox/Cubemap");
  render.settings().skybox = before;
  GameObject& object = world().CreateGameObject("Sky");
  object.SetActive(false);
  SkyboxReplacer& sky = object.AddComponent<SkyboxReplacer>();
  sky.skyCube.texture = SkyCube();
  sky.findShader = [](std::string_view) -> const ShaderInfo* { return nullptr; };
  object.SetActive(true);
  test_.Step();
  EXPECT_EQ(render.settings().skybox, before);
  EXPECT_FALSE(sky.skyboxMaterial());
  EXPECT_TRUE(test_.log().Contains("Couldn't find Skybox/Cubemap shader"));
}

TEST_F(Presentation, WithoutACubeMapTheSkyStaysAsItWas) {
  RenderSystem& render = world().AddSystem(std::make_unique<RenderSystem>(world()));
  auto before = std::make_shared<Material>("Night", "Skybox/Cubemap");
  render.settings().skybox = before;
  world().CreateGameObject("Sky").AddComponent<SkyboxReplacer>();
  test_.Step();
  EXPECT_EQ(render.settings().skybox, before);
  EXPECT_FALSE(test_.log().Contains("Couldn't find"));
}

// ---- QualitySetup ----

struct QualityCase {
  int preset;
  int shaderLevel;
  bool high;
};

TEST_F(Presentation, QualitySetupShowsTheHighCameraOnlyAboveTheLowestPresetOnCapableDevices) {
  const QualityCase cases[] = {{0, 50, false}, {0, 60, false}, {1, 50, true}, {2, 50, true},
                               {2, 45, false}, {1, 45, false}, {2, 0, false}};
  for (const QualityCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "preset " << c.preset << ", shader level " << c.shaderLevel);
    world().application().qualityLevel = c.preset;
    world().application().graphicsShaderLevel = c.shaderLevel;
    GameObject& high = world().CreateGameObject("High");
    GameObject& low = world().CreateGameObject("Low");
    GameObject& holder = world().CreateGameObject("Quality");
    holder.SetActive(false);
    QualitySetup& setup = holder.AddComponent<QualitySetup>();
    setup.highQualityCamera = &high;
    setup.lowQualityCamera = &low;
    holder.SetActive(true);
    EXPECT_EQ(high.activeSelf(), c.high);
    EXPECT_EQ(low.activeSelf(), !c.high);
  }
}

TEST_F(Presentation, EnablingQualitySetupAgainTakesAQualityChangeIntoAccount) {
  world().application().graphicsShaderLevel = 50;
  world().application().qualityLevel = 2;
  GameObject& high = world().CreateGameObject("High");
  GameObject& low = world().CreateGameObject("Low");
  GameObject& holder = world().CreateGameObject("Quality");
  holder.SetActive(false);
  QualitySetup& setup = holder.AddComponent<QualitySetup>();
  setup.highQualityCamera = &high;
  setup.lowQualityCamera = &low;
  holder.SetActive(true);
  EXPECT_TRUE(high.activeSelf());
  world().application().qualityLevel = 0;
  setup.SetEnabled(false);
  setup.SetEnabled(true);
  EXPECT_FALSE(high.activeSelf());
  EXPECT_TRUE(low.activeSelf());
}

TEST_F(Presentation, QualitySetupWithACameraMissingSaysSoAndLeavesTheCameras) {
  GameObject& high = world().CreateGameObject("High");
  GameObject& holder = world().CreateGameObject("Quality");
  holder.SetActive(false);
  holder.AddComponent<QualitySetup>().highQualityCamera = &high;
  holder.SetActive(true);
  EXPECT_TRUE(high.activeSelf());
  EXPECT_TRUE(test_.log().Contains(
      "Cameras missing! Different cameras are needed for different performance profiles."));
}

// ---- SwichCameras ----

TEST_F(Presentation, SwichCamerasStartsOnTheMediumCamera) {
  GameObject& high = world().CreateGameObject("High");
  GameObject& med = world().CreateGameObject("Med");
  GameObject& low = world().CreateGameObject("Low");
  med.SetActive(false);
  SwichCameras& cameras = world().CreateGameObject("Switch").AddComponent<SwichCameras>();
  cameras.CameraHigh = &high;
  cameras.CameraMed = &med;
  cameras.CameraLow = &low;
  test_.Step();
  EXPECT_FALSE(high.activeSelf());
  EXPECT_TRUE(med.activeSelf());
  EXPECT_FALSE(low.activeSelf());
}

// ---- MouseLock ----

TEST_F(Presentation, MouseLockLocksAndHidesTheCursorWheneverFocusReturns) {
  Input& input = world().AddSystem(std::make_unique<Input>());
  world().CreateGameObject("Lock").AddComponent<MouseLock>();
  test_.Step();
  world().SetApplicationFocus(true);
  EXPECT_EQ(input.cursorLockState, CursorLockMode::Locked);
  EXPECT_FALSE(input.cursorVisible);
  input.cursorLockState = CursorLockMode::None;
  input.cursorVisible = true;
  world().SetApplicationFocus(false);
  EXPECT_EQ(input.cursorLockState, CursorLockMode::None) << "losing focus changes nothing";
  EXPECT_TRUE(input.cursorVisible);
  world().SetApplicationFocus(true);
  EXPECT_EQ(input.cursorLockState, CursorLockMode::Locked);
  EXPECT_FALSE(input.cursorVisible);
}

}  // namespace
}  // namespace nf::testing
