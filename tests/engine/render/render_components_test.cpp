// The render components headless: bounds, camera fields and lookups, materials shared
// and copied through a renderer, material files and their errors, render settings, and
// the frame the render system gathers. No GL is touched here.
#include <gtest/gtest.h>

#include <cmath>

#include <filesystem>
#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/effects/effects_system.h"
#include "engine/effects/particle_system.h"
#include "engine/effects/register_effects_types.h"
#include "engine/render/camera.h"
#include "engine/render/material_cache.h"
#include "engine/render/mesh_generators.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/register_render_types.h"
#include "engine/render/render_system.h"
#include "engine/render/shader.h"
#include "engine/render/texture_recipes.h"
#include "tests/support/test_world.h"

namespace nf {
namespace {

// Serves as a good material in the sharing test and as one with the wrong shader in the skybox
// test.
constexpr const char* kRedMaterial = R"({"name": "Red", "shader": "Standard", "color": [1, 0, 0]})";

// Gives each test a fresh world that knows the render and effects types and has a RenderSystem,
// but no window. Scenes name their components by type, so the types are registered in the
// constructor, before a test can call Load.
class RenderComponents : public ::testing::Test {
 protected:
  RenderComponents() {
    RegisterEffectsTypes(test_.world().types());
    RegisterRenderTypes(test_.world().types());
    // The world takes over the system; render_ only points at it and is good for as long as test_
    // lives.
    render_ = &test_.world().AddSystem(std::make_unique<RenderSystem>(test_.world()));
  }

  // Loads a scene of the given objects (a JSON array's contents) and runs one frame.
  void Load(const std::string& objects) {
    // The text is spliced in between the array brackets, so several objects are passed separated
    // by commas.
    Status loaded = test_.LoadSceneText(R"({"name": "Test", "objects": [)" + objects + "]}");
    // A failed ASSERT returns from Load only; the test that called it carries on.
    ASSERT_TRUE(loaded.ok()) << loaded.message();
    test_.Step();
  }

  // Finds a component by the name of its object, which must exist and carry a T. The checks are
  // EXPECTs because GoogleTest's ASSERTs cannot be used in a function that returns a value.
  template <class T>
  T& Get(const char* object) {
    GameObject* found = test_.world().Find(object);
    EXPECT_NE(found, nullptr) << object;
    T* component = found ? found->GetComponent<T>() : nullptr;
    EXPECT_NE(component, nullptr) << object;
    return *component;
  }

  testing::TestWorld test_;
  RenderSystem* render_ = nullptr;
};

// Takes vectors less than 0.0001 apart as equal, since rotations leave rounding errors.
bool Near(Vector3 a, Vector3 b) { return glm::length(a - b) < 1e-4f; }

TEST_F(RenderComponents, BoundsFollowTheObjectsScaleRotationAndPosition) {
  struct Case {
    const char* name;
    Vector3 rotation;
    Vector3 scale;
    // Half sizes, so the unit cube scaled by 2 × 1 × 4 has extents of 1, 0.5 and 2.
    Vector3 extents;
  };
  const float diagonal = (1.0f + 2.0f) * std::sqrt(0.5f);  // a 2 × 4 footprint turned 45°: half of (2 + 4)/√2
  const Case cases[] = {
      {"unturned", {0, 0, 0}, {2, 1, 4}, {1, 0.5f, 2}},
      {"quarter turn swaps x and z", {0, 90, 0}, {2, 1, 4}, {2, 0.5f, 1}},
      {"eighth turn widens both", {0, 45, 0}, {2, 1, 4}, {diagonal, 0.5f, diagonal}},
      {"tipped over swaps y and z", {90, 0, 0}, {2, 1, 4}, {1, 2, 0.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Boxes of earlier cases stay in the world at the same place, which does no harm as each case
    // asks only its own renderer.
    GameObject& box = test_.world().CreateGameObject(c.name);
    box.transform().SetLocalPosition({3, -1, 7});
    box.transform().SetLocalRotation(Euler(c.rotation));
    box.transform().SetLocalScale(c.scale);
    MeshRenderer& renderer = box.AddComponent<MeshRenderer>();
    // No scene file is read here, so the reference gets both its name and its mesh by hand.
    renderer.mesh = MeshRef{"Cube", BuiltinMesh("Cube")};
    Bounds bounds = renderer.bounds();
    EXPECT_TRUE(Near(bounds.center, {3, -1, 7}));
    EXPECT_TRUE(Near(bounds.extents, c.extents)) << bounds.extents.x << " " << bounds.extents.y << " " << bounds.extents.z;
  }
}

TEST_F(RenderComponents, BoundsOfAChildIncludeItsParentsTransform) {
  Load(R"({"name": "Parent", "position": [10, 0, 0], "scale": [2, 2, 2],
           "children": [{"name": "Child", "position": [1, 0, 0],
                         "components": [{"type": "MeshRenderer", "mesh": "Sphere"}]}]})");
  // The parent's scale doubles the child's offset before its position is added: 10 + 2 × 1 = 12.
  // The sphere's half size of 0.5 is doubled to 1 in the same way.
  Bounds bounds = Get<MeshRenderer>("Child").bounds();
  EXPECT_TRUE(Near(bounds.center, {12, 0, 0}));
  EXPECT_TRUE(Near(bounds.extents, {1, 1, 1}));
}

TEST_F(RenderComponents, CameraFieldsKeepTheirValuesHeadless) {
  Load(R"({"name": "Eye", "components": [{"type": "Camera", "fieldOfView": 75, "nearClipPlane": 1,
           "farClipPlane": 125, "depth": 2, "clearFlags": "SolidColor", "backgroundColor": "#102030",
           "cullingMask": 5, "rect": [0.5, 0, 0.5, 1]}]})");
  // Ten more frames without a window must leave the loaded values as they were.
  test_.Step(10);
  Camera& camera = Get<Camera>("Eye");
  EXPECT_EQ(camera.fieldOfView, 75);
  EXPECT_EQ(camera.nearClipPlane, 1);
  EXPECT_EQ(camera.farClipPlane, 125);
  EXPECT_EQ(camera.depth, 2);
  EXPECT_EQ(camera.clearFlags, CameraClear::SolidColor);
  // Green is the middle pair of #102030: 0x20 is 32, and 32 / 255 is about 0.125.
  EXPECT_NEAR(camera.backgroundColor.g, 0x20 / 255.0f, 1e-6f);
  EXPECT_EQ(camera.cullingMask, 5u);
  EXPECT_EQ(camera.rect.x, 0.5f);
  // The view made for drawing must carry the component's values over, with the rect as its
  // viewport.
  RenderCamera view = camera.ToRenderCamera();
  EXPECT_EQ(view.farClip, 125);
  EXPECT_EQ(view.viewport.width, 0.5f);
}

TEST_F(RenderComponents, MapsAWorldPointToScreenPixelsFromTheTopLeft) {
  Load(R"({"name": "Eye", "position": [0, 1, 0], "components": [{"type": "Camera", "fieldOfView": 90}]})");
  Camera& camera = Get<Camera>("Eye");
  const Vector2 screen(200, 100);
  // The camera stands at height 1, so a point at height 1 lands in the middle of the 200 × 100
  // screen. The z of the result is the distance ahead, 5.
  Vector3 ahead = camera.WorldToScreenPoint({0, 1, 5}, screen);
  EXPECT_TRUE(Near(ahead, {100, 50, 5}));
  // 45° up at a 90° vertical field of view is the top edge; right is +x.
  Vector3 corner = camera.WorldToScreenPoint({2, 6, 5}, screen);
  EXPECT_NEAR(corner.y, 0, 1e-3f);
  // At distance 5 the upper half of the screen, 50 pixels, spans 5 units, so 2 units to the right
  // are 20 pixels and x is 120.
  EXPECT_NEAR(corner.x, 100 + 50 * 2.0f / 5.0f, 1e-3f);
}

TEST_F(RenderComponents, TheMainCameraIsTheTaggedOneElseTheFirstEnabled) {
  // Off has a disabled camera and Hidden is an inactive object, so neither may count although both
  // carry the tag.
  Load(R"({"name": "Off", "tag": "MainCamera", "components": [{"type": "Camera", "enabled": false}]},
          {"name": "Overlay", "components": [{"type": "Camera", "depth": 5}]},
          {"name": "Player", "components": [{"type": "Camera", "depth": -1}]},
          {"name": "Hidden", "active": false, "tag": "MainCamera", "components": [{"type": "Camera"}]})");
  // Without a usable tagged camera the first enabled one in scene order wins, whatever its depth:
  // Overlay at 5, not Player at -1.
  EXPECT_EQ(RenderSystem::MainCamera(test_.world()), &Get<Camera>("Overlay"));
  std::vector<Camera*> order = RenderSystem::ActiveCameras(test_.world());
  ASSERT_EQ(order.size(), 2u);
  // Active cameras come sorted by rising depth, so Player at -1 precedes Overlay at 5 although it
  // stands later in the scene.
  EXPECT_EQ(order[0]->name(), "Player");
  EXPECT_EQ(order[1]->name(), "Overlay");

  // The tag is looked at on each call, so a change made while running counts at once.
  Get<Camera>("Player").gameObject().tag = "MainCamera";
  EXPECT_EQ(RenderSystem::MainCamera(test_.world()), &Get<Camera>("Player"));
}

TEST_F(RenderComponents, RenderersOfOneMaterialFileShareItUntilOneAsksForItsOwn) {
  // The file has to be written before Load, because a material that cannot be read fails the
  // scene.
  test_.assets().Write("materials/red.json", kRedMaterial);
  Load(R"({"name": "A", "components": [{"type": "MeshRenderer", "mesh": "Cube", "material": "materials/red.json"}]},
          {"name": "B", "components": [{"type": "MeshRenderer", "mesh": "Cube", "material": "materials/red.json"}]})");
  MeshRenderer& a = Get<MeshRenderer>("A");
  MeshRenderer& b = Get<MeshRenderer>("B");
  ASSERT_NE(a.sharedMaterial(), nullptr);
  EXPECT_EQ(a.sharedMaterial(), b.sharedMaterial());
  // Two renderers name the file, yet the cache holds one material for both.
  EXPECT_EQ(render_->materials().materialCount(), 1u);
  EXPECT_EQ(a.materialPath(), "materials/red.json");

  // A change to the shared material shows on both.
  a.sharedMaterial()->SetColor("_Color", {0, 1, 0, 1});
  EXPECT_EQ(b.sharedMaterial()->color, Color(0, 1, 0, 1));

  // A's own material: properties set on it stay on A.
  auto stripes = std::make_shared<const Texture>(Texture::Flat("stripes", 1, 1, {255, 255, 255, 255}));
  // The first call makes a copy for A and puts it in place of the shared one. From here on A's
  // sharedMaterial() answers that copy too, which is how the checks below read it.
  Material* own = a.material();
  ASSERT_NE(own, nullptr);
  own->SetColor("_EmissionColor", {1, 0.5f, 0, 1});
  own->SetTexture("_Tex", stripes);
  own->SetFloat("_Exposure", 2);
  EXPECT_EQ(a.material(), own);  // asked again: the same copy
  EXPECT_EQ(a.sharedMaterial()->GetColor("_EmissionColor"), Color(1, 0.5f, 0, 1));
  EXPECT_EQ(a.sharedMaterial()->GetTexture("_Tex"), stripes);
  EXPECT_EQ(a.sharedMaterial()->GetFloat("_Exposure"), 2);
  // B still has the material from the file, which sets no emission and so answers the default,
  // black with alpha 1.
  EXPECT_EQ(b.sharedMaterial()->GetColor("_EmissionColor"), Color(0, 0, 0, 1));
  EXPECT_FALSE(b.sharedMaterial()->HasTexture("_Tex"));
  EXPECT_EQ(a.sharedMaterial()->color, Color(0, 1, 0, 1));  // the copy started from the shared values

  // An Instantiate copy shares A's material, and copies it again when it asks for its own.
  MeshRenderer& copy = test_.world().Instantiate(a, {0, 0, 0}, IdentityRotation());
  EXPECT_EQ(copy.sharedMaterial(), a.sharedMaterial());
  // The Instantiate copy must get a new material here, or its changes would show on A.
  EXPECT_NE(copy.material(), own);
}

TEST_F(RenderComponents, ReadsAnInlineMaterialWithItsNamedProperties) {
  // An object in place of a path describes the material inside the scene itself. The colors,
  // floats and textures maps hold properties by name, next to fixed fields such as color and
  // emission.
  Load(R"({"name": "Lamp", "components": [{"type": "MeshRenderer", "mesh": "Sphere", "material":
           {"shader": "Unlit/Color", "color": "#ff8000", "emission": [0.5, 0.5, 0],
            "colors": {"_Glow": [0, 0, 1]}, "floats": {"_Flicker": 0.25},
            "textures": {"_Tex": {"recipe": "noise", "size": 8}}}}]})");
  const Material& m = *Get<MeshRenderer>("Lamp").sharedMaterial();
  EXPECT_EQ(m.shader, "Unlit/Color");
  EXPECT_NEAR(m.color.g, 128 / 255.0f, 1e-6f);
  // Three numbers are enough for a colour; alpha is filled in as 1.
  EXPECT_EQ(m.GetColor("_EmissionColor"), Color(0.5f, 0.5f, 0, 1));
  EXPECT_EQ(m.GetColor("_Glow"), Color(0, 0, 1, 1));
  EXPECT_EQ(m.GetFloat("_Flicker"), 0.25f);
  ASSERT_NE(m.GetTexture("_Tex"), nullptr);
  EXPECT_EQ(m.GetTexture("_Tex")->width(), kMinTextureSize) << "a world that draws nothing makes textures small";
}

TEST_F(RenderComponents, AMaterialThatCannotLoadFailsTheSceneNamingFileAndField) {
  test_.assets().Write("materials/typo.json", R"({"shader": "Standard", "colour": [1, 0, 0]})");
  test_.assets().Write("materials/no_shader.json", R"({"shader": "Shiny"})");
  test_.assets().Write("materials/broken.json", R"({"shader": )");
  test_.assets().Write("materials/no_png.json", R"({"mainTexture": "textures/missing.png"})");
  struct Case {
    const char* material;
    // Words that must all appear in the error message.
    std::vector<std::string> named;
  };
  // In order: a missing file, an unknown field, an unknown shader, broken JSON, a missing texture,
  // an absolute path, a path that climbs out of the asset folder, a number where a material
  // belongs, and an inline material with an unknown recipe.
  const Case cases[] = {
      {R"("materials/missing.json")", {"materials/missing.json", "material"}},
      {R"("materials/typo.json")", {"materials/typo.json", "colour"}},
      {R"("materials/no_shader.json")", {"materials/no_shader.json", "Shiny"}},
      {R"("materials/broken.json")", {"materials/broken.json"}},
      {R"("materials/no_png.json")", {"materials/no_png.json", "textures/missing.png"}},
      {R"("/etc/stone.json")", {"/etc/stone.json", "material"}},
      {R"("materials/../../stone.json")", {"materials/../../stone.json"}},
      {R"(42)", {"material", "an integer"}},
      {R"({"shader": "Standard", "mainTexture": {"recipe": "marble"}})", {"material", "marble"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.material);
    // The material goes in as raw JSON, so the paths in the table bring their own quotes while 42
    // and the inline object have none.
    Status loaded = test_.LoadSceneText(std::string(R"({"name": "T", "objects": [{"name": "Wall", "components":
        [{"type": "MeshRenderer", "mesh": "Cube", "material": )") + c.material + "}]}]}");
    ASSERT_FALSE(loaded.ok());
    for (const std::string& word : c.named) EXPECT_NE(loaded.message().find(word), std::string::npos) << loaded.message();
    // Several objects can use one file, so the message must also name the object that failed.
    EXPECT_NE(loaded.message().find("Wall"), std::string::npos) << loaded.message();
  }
}

TEST_F(RenderComponents, AnUnknownMeshNameFailsTheScene) {
  Status loaded = test_.LoadSceneText(R"({"name": "T", "objects": [{"name": "Rock",
      "components": [{"type": "MeshRenderer", "mesh": "Rock"}]}]})");
  ASSERT_FALSE(loaded.ok());
  EXPECT_NE(loaded.message().find("\"Rock\""), std::string::npos) << loaded.message();
  // Object and mesh are both called Rock, so it is the word mesh that ties the error to the field.
  EXPECT_NE(loaded.message().find("mesh"), std::string::npos) << loaded.message();
}

TEST_F(RenderComponents, EveryShippedMaterialLoads) {
  // Reads the real asset folder, whose path is compiled in, through a cache of its own instead of
  // the files a test writes.
  MaterialCache cache(NIGHTFORT_ASSET_DIR);
  int count = 0;
  // Each entry in the folder is taken for a material, so a file of another kind put there would be
  // loaded as one too.
  for (const auto& entry : std::filesystem::directory_iterator(NIGHTFORT_ASSET_DIR "/materials")) {
    std::string path = "materials/" + entry.path().filename().string();
    Result<std::shared_ptr<Material>> loaded = cache.LoadMaterial(path);
    EXPECT_TRUE(loaded.ok()) << (loaded.ok() ? "" : loaded.message());
    ++count;
  }
  // Without a minimum, an empty folder would pass with nothing checked.
  EXPECT_GE(count, 6);
  Result<std::shared_ptr<Material>> sky = cache.LoadMaterial("materials/night_sky.json");
  ASSERT_TRUE(sky.ok());
  EXPECT_EQ((*sky)->GetTexture("_Tex")->shape(), TextureShape::Cube);
}

TEST_F(RenderComponents, RenderSettingsApplyOnAwakeAndASceneChangeRestoresTheDefaults) {
  test_.assets().Write("materials/sky.json", R"({"shader": "Skybox/Cubemap", "textures": {"_Tex": {"recipe": "sky", "size": 8}}})");
  Load(R"({"name": "Settings", "components": [{"type": "RenderSettings", "fog": true, "fogMode": "Exponential",
           "fogDensity": 0.05, "fogColor": [0.1, 0.2, 0.3], "ambientLight": [0.3, 0.3, 0.3],
           "skybox": "materials/sky.json"}]})");
  const SceneRenderSettings& s = render_->settings();
  EXPECT_TRUE(s.fog);
  EXPECT_EQ(s.fogMode, FogMode::Exponential);
  EXPECT_EQ(s.fogDensity, 0.05f);
  EXPECT_EQ(s.ambientLight, Color(0.3f, 0.3f, 0.3f, 1));
  ASSERT_NE(s.skybox, nullptr);
  EXPECT_EQ(s.skybox->shader, "Skybox/Cubemap");
  EXPECT_EQ(s.ToFog().mode, FogMode::Exponential);

  // Code writes the current settings through the system.
  render_->settings().fog = false;
  // The fog switch wins over fogMode, which is still Exponential: the frame gets Off.
  EXPECT_EQ(render_->BuildSceneFrame(test_.world()).fog.mode, FogMode::Off);
  render_->settings().skybox = nullptr;
  EXPECT_EQ(render_->BuildSceneFrame(test_.world()).sky, nullptr);

  // A scene without RenderSettings must fall back to the defaults, or the fog and ambient light of
  // the last scene would carry over.
  Load(R"({"name": "Nothing"})");
  EXPECT_FALSE(render_->settings().fog);
  // Compared with a newly made SceneRenderSettings, so the test need not repeat the default
  // colour.
  EXPECT_EQ(render_->settings().ambientLight, SceneRenderSettings{}.ambientLight);
}

TEST_F(RenderComponents, ASkyboxWithAnotherShaderIsRefusedWithAnErrorLine) {
  test_.assets().Write("materials/red.json", kRedMaterial);
  // Load asserts success, so an unsuitable skybox must not fail the scene: it is logged and left
  // unset.
  Load(R"({"name": "Settings", "components": [{"type": "RenderSettings", "skybox": "materials/red.json"}]})");
  EXPECT_EQ(render_->settings().skybox, nullptr);
  bool logged = false;
  for (const LogLine& line : test_.log().Captured()) {
    // One error line naming the shader a sky needs is enough; other lines may stand around it.
    logged = logged || (line.level == LogLevel::Error && line.text.find("Skybox/Cubemap") != std::string::npos);
  }
  EXPECT_TRUE(logged);
}

TEST_F(RenderComponents, ShaderFindAnswersForTheSkyAndNothingForAnUnknownName) {
  ASSERT_NE(Shader::Find("Skybox/Cubemap"), nullptr);
  EXPECT_EQ(Shader::Find("Skybox/Cubemap")->kind, ShaderKind::Sky);
  EXPECT_NE(Shader::Find("Standard"), nullptr);
  // The part before the slash is not enough for a match; the whole name must be known.
  EXPECT_EQ(Shader::Find("Skybox/Procedural"), nullptr);
  EXPECT_EQ(Shader::Find(""), nullptr);
}

TEST_F(RenderComponents, TheSceneFrameHoldsWhatIsEnabledOnActiveObjects) {
  // The fixture registers the effects types but adds no EffectsSystem, so this test brings its
  // own.
  test_.world().AddSystem(std::make_unique<EffectsSystem>());
  Load(R"({"name": "Eye", "components": [{"type": "Camera"}]},
          {"name": "Wall", "layer": 3, "components": [{"type": "MeshRenderer", "mesh": "Cube", "material": {}}]},
          {"name": "Off", "components": [{"type": "MeshRenderer", "enabled": false, "mesh": "Cube", "material": {}}]},
          {"name": "Bare", "components": [{"type": "MeshRenderer", "mesh": "Cube"}]},
          {"name": "Asleep", "active": false, "components": [{"type": "MeshRenderer", "mesh": "Cube", "material": {}}]},
          {"name": "Sun", "rotation": [90, 0, 0], "components": [{"type": "Light", "lightType": "Directional"}]},
          {"name": "Torch", "position": [1, 2, 3], "components": [{"type": "Light", "range": 4, "intensity": 2}]},
          {"name": "Sparks", "components": [{"type": "ParticleSystem", "rateOverTime": 0, "startLifetime": 10},
                                            {"type": "ParticleSystemRenderer",
                                             "material": {"shader": "Particles/Additive"}}]},
          {"name": "Mist", "components": [{"type": "ParticleSystem", "rateOverTime": 0, "startLifetime": 10}]})");
  // Both systems have a rate of 0 and make no particles by themselves, so the frame must hold
  // exactly the 3 and 2 emitted here.
  Get<ParticleSystem>("Sparks").Emit(3);
  Get<ParticleSystem>("Mist").Emit(2);
  RenderFrame frame = render_->BuildSceneFrame(test_.world());
  ASSERT_EQ(frame.cameras.size(), 1u);
  // Only Wall is left: Off is disabled, Asleep is inactive and Bare has no material. An empty
  // material object, as on Wall, is enough to be drawn.
  ASSERT_EQ(frame.items.size(), 1u);
  EXPECT_EQ(frame.items[0].layer, 3);
  ASSERT_EQ(frame.directionalLights.size(), 1u);
  // A light shines along its object's +Z, which a turn of 90 degrees about x points straight down.
  EXPECT_TRUE(Near(frame.directionalLights[0].direction, {0, -1, 0}));
  // Torch names no lightType and still arrives here, so a light is a point light by default.
  ASSERT_EQ(frame.pointLights.size(), 1u);
  EXPECT_TRUE(Near(frame.pointLights[0].position, {1, 2, 3}));
  EXPECT_EQ(frame.pointLights[0].range, 4);
  ASSERT_EQ(frame.particles.size(), 2u);
  EXPECT_EQ(frame.particles[0].quads.size(), 3u);
  EXPECT_EQ(frame.particles[0].material->shader, "Particles/Additive");
  // Mist has no ParticleSystemRenderer, yet its particles must reach the frame.
  EXPECT_EQ(frame.particles[1].quads.size(), 2u);
  EXPECT_EQ(frame.particles[1].material->shader, "Particles/Alpha Blended");  // the default puff
}

TEST_F(RenderComponents, AHeadlessScreenshotIsAnErrorAndNothingIsDrawn) {
  Load(R"({"name": "Eye", "components": [{"type": "Camera"}]})");
  EXPECT_FALSE(render_->windowed());
  Status shot = render_->Screenshot(std::filesystem::temp_directory_path() / "nightfort_headless.png");
  ASSERT_FALSE(shot.ok());
  EXPECT_NE(shot.message().find("headless"), std::string::npos);
  // The refused screenshot must not have drawn anything on its way to the error.
  EXPECT_EQ(render_->stats().drawCalls, 0);
}

TEST_F(RenderComponents, SlowFramesDrawTheSceneAtLessOfThePresetsScaleUntilTheNextScene) {
  // This is the preset; the slowdown is a factor on top of it and does not overwrite it.
  render_->quality.renderScale = 0.8f;
  // Each frame takes 0.05 s, three times the 1/60 s it is measured against, and the loop lasts ten
  // judging periods. That brings the factor down to a half: 0.8 × 0.5 = 0.4.
  for (int frame = 0; frame < 10 * DynamicResolution::kFramesJudged; ++frame) render_->FrameShown(0.05, 1.0 / 60);
  EXPECT_FLOAT_EQ(render_->BuildSceneFrame(test_.world()).renderScale, 0.4f) << "half of the preset's scale";
  // Called by hand in place of loading another scene. It forgets the slowdown, so the full 0.8
  // applies again.
  render_->BeforeSceneChange(test_.world());
  EXPECT_FLOAT_EQ(render_->BuildSceneFrame(test_.world()).renderScale, 0.8f);
}

TEST_F(RenderComponents, TheQualityReachesTheFrameAndPlainFogStandsInForExponentialFog) {
  // The first three values are read back from the frame below, as render scale, lights per object
  // and gamma.
  render_->quality = RenderQuality{0.5f, 2, 1.5f, false};
  RenderFrame frame = render_->BuildSceneFrame(test_.world());
  EXPECT_EQ(frame.renderScale, 0.5f);
  EXPECT_EQ(frame.lightsPerObject, 2);
  EXPECT_EQ(frame.gamma, 1.5f);
  // The ends follow from a density of 0.1 and 2 % left over. Exponential fog leaves exp(-density ×
  // distance), so the end is ln(50) / 0.1 = 39.12. The squared kind leaves exp(-(density ×
  // distance)²), so it is √3.912 / 0.1 = 19.78. Linear and Off keep their mode, with an end of 300
  // that the loop does not set.
  const struct {
    FogMode mode;
    FogMode plain;
    float end;
  } cases[] = {{FogMode::Exponential, FogMode::Linear, 39.12f},
               {FogMode::ExponentialSquared, FogMode::Linear, 19.78f},
               {FogMode::Linear, FogMode::Linear, 300},
               {FogMode::Off, FogMode::Off, 300}};
  for (const auto& c : cases) {
    Fog fog;
    fog.mode = c.mode;
    fog.density = 0.1f;
    const Fog plain = RenderSystem::PlainFog(fog);
    EXPECT_EQ(plain.mode, c.plain);
    EXPECT_NEAR(plain.end, c.end, 0.01f);
    // Where the exponential fog leaves 2 % of the surface, the plain one leaves none.
    if (c.mode == FogMode::Exponential) {
      // With the numbers put in: exp(-0.1 × 39.12) = exp(-3.912), which is about 0.02.
      EXPECT_NEAR(std::exp(-fog.density * plain.end), 0.02f, 1e-4f);
    }
  }
}

}  // namespace
}  // namespace nf
