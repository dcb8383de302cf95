// The first scene's warm-up: what the worker makes from a scene and its materials, and
// the caches keeping it so that the scene load makes nothing twice.
#include "app/first_scene_warmup.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_clip_cache.h"
#include "engine/render/material_cache.h"
#include "engine/render/texture_recipes.h"
#include "tests/support/test_world.h"

namespace nf::testing {
namespace {

// Each test starts from a small asset folder, lets the warm-up read it, and then checks either the
// plain result of Make or two caches after HandOver. Make needs only the folder, a build index and
// a list of further files, so it is tested without a cache. Texture counts, shared pointers and a
// clip's rendered flag show whether something was made again.
constexpr const char* kBeep = R"({"seed": 3, "layers": [{"tone": "sine", "frequency": 440, "duration": 0.01}]})";
constexpr const char* kStone = R"({"shader": "Standard", "mainTexture": {"recipe": "noise", "size": 16, "seed": 4}})";
constexpr const char* kSky =
    R"({"shader": "Skybox/Cubemap", "textures": {"_Tex": {"recipe": "sky", "size": 8, "seed": 2}}})";

class Warmup : public ::testing::Test {
 protected:
  Warmup() {
    test.assets().Write("build.json", R"({"scenes": ["scenes/first.json", "scenes/second.json"]})");
    test.assets().Write("scenes/first.json", R"({"objects": [
      {"name": "Wall", "components": [{"type": "MeshRenderer", "mesh": "Cube", "material": "materials/stone.json"}]},
      {"name": "Sky", "components": [{"type": "RenderSettings", "skybox": "materials/sky.json"}]},
      {"name": "Missing", "components": [{"type": "MeshRenderer", "material": "materials/missing.json"}]},
      {"name": "Escape", "components": [{"type": "AudioSource", "clip": "audio/../beep.json"}]}]})");
    test.assets().Write("scenes/second.json", R"({"objects": []})");
    // The scene names no usable clip, so the beep turns up only when this file is passed along
    // with the scene index.
    test.assets().Write("prefabs/services.json", R"({"name": "Music", "components": [
      {"type": "AudioSource", "clip": "audio/beep.json"}]})");
    test.assets().Write("materials/stone.json", kStone);
    test.assets().Write("materials/sky.json", kSky);
    test.assets().Write("audio/beep.json", kBeep);
  }
  TestWorld test;
};

TEST_F(Warmup, MakesTheTexturesOfTheScenesMaterialsAndRendersTheClipsItsFilesName) {
  FirstSceneWarmup::Made made = FirstSceneWarmup::Make(test.assets().path(), 0, {"prefabs/services.json"});
  ASSERT_EQ(made.textures.size(), 2u) << "stone's main texture and the sky's; a missing material is passed over";
  ASSERT_EQ(made.clips.size(), 1u) << "a path leaving its folder is passed over";
  EXPECT_EQ(made.clips[0].first, "audio/beep.json");
  EXPECT_TRUE(made.clips[0].second->rendered());
}

TEST_F(Warmup, FindsNothingForAnIndexOutsideTheBuildListOrAnUnreadableOne) {
  // The list holds two scenes, so 0 and 1 are valid, and -1 and 2 lie just outside on either side.
  for (int index : {-1, 2}) {
    FirstSceneWarmup::Made made = FirstSceneWarmup::Make(test.assets().path(), index, {});
    EXPECT_TRUE(made.textures.empty() && made.clips.empty()) << index;
  }
  // Index 0 was valid until here, so an empty result now comes from the broken list alone.
  test.assets().Write("build.json", "{not json");
  FirstSceneWarmup::Made made = FirstSceneWarmup::Make(test.assets().path(), 0, {});
  EXPECT_TRUE(made.textures.empty() && made.clips.empty());
}

TEST_F(Warmup, TheCachesServeWhatTheWorkerMadeInsteadOfMakingItAgain) {
  MaterialCache materials(test.assets().path());
  AudioClipCache clips(test.world().types(), test.assets().path());
  FirstSceneWarmup warmup(test.assets().path(), 0, {"prefabs/services.json"});
  warmup.HandOver(materials, clips, true);
  // The count is read straight after the hand-over, before any load, so HandOver must not return
  // until the worker's textures are in the cache.
  EXPECT_EQ(materials.textureCount(), 2u);
  Result<std::shared_ptr<Material>> stone = materials.LoadMaterial("materials/stone.json");
  ASSERT_TRUE(stone.ok()) << stone.message();
  // A recipe filed under another key would be generated a second time and raise the count to 3.
  EXPECT_EQ(materials.textureCount(), 2u) << "the material's texture is the one handed over";
  Result<std::shared_ptr<const AudioClip>> beep = clips.Load("audio/beep.json");
  ASSERT_TRUE(beep.ok()) << beep.message();
  EXPECT_TRUE((*beep)->rendered());
  EXPECT_EQ(clips.deferredCount(), 0u);
}

TEST_F(Warmup, WithoutAnAudioDeviceTheRenderedClipsAreLetGoAndTheTexturesKept) {
  MaterialCache materials(test.assets().path());
  AudioClipCache clips(test.world().types(), test.assets().path());
  FirstSceneWarmup warmup(test.assets().path(), 0, {"prefabs/services.json"});
  // The last argument is the only difference from the test before, so it alone decides that the
  // clip is dropped while both textures stay.
  warmup.HandOver(materials, clips, false);
  EXPECT_EQ(materials.textureCount(), 2u);
  Result<std::shared_ptr<const AudioClip>> beep = clips.Load("audio/beep.json");
  ASSERT_TRUE(beep.ok()) << beep.message();
  EXPECT_FALSE((*beep)->rendered()) << "loaded anew, its samples never made";
}

TEST_F(Warmup, ACacheMakingSmallerTexturesOrHoldingTheRecipeKeepsItsOwn) {
  const nlohmann::json recipe = nlohmann::json::parse(kStone)["mainTexture"];
  auto made = std::make_shared<const Texture>(*GenerateTexture(recipe, "test"));
  // This cache is limited to kMinTextureSize while the texture is offered as made for
  // kMaxTextureSize, so it must be refused and the count stay 0.
  MaterialCache small(test.assets().path(), nullptr, kMinTextureSize);
  small.AdoptRecipeTexture(recipe, kMaxTextureSize, made);
  EXPECT_EQ(small.textureCount(), 0u);

  MaterialCache full(test.assets().path());
  Result<std::shared_ptr<const Texture>> own = full.LoadTexture(recipe, "test");
  ASSERT_TRUE(own.ok());
  full.AdoptRecipeTexture(recipe, kMaxTextureSize, made);
  // This compares pointers, not pixels: both textures come from the same recipe, so only identity
  // tells whether the cache kept its own.
  EXPECT_EQ(*full.LoadTexture(recipe, "test"), *own);
}

}  // namespace
}  // namespace nf::testing
