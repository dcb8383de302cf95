// validate_assets: loads every scene of the build list, with the children files its
// objects name, and every prefab under assets/prefabs/ with the game's full list of
// component types, and reports each file that names an unknown type or field, gives a
// field a value of the wrong type, refers to nothing, or binds a method that does not
// exist; and each sound recipe under assets/audio/ whose "samples" count is missing or is
// not what synthesis makes (see write_sound_sample_counts). Exit 0 when all load, 1
// otherwise.
//
//   validate_assets [ASSET_DIR]
#include <iostream>

#include "app/register_types.h"
#include "engine/audio/sound_recipe.h"
#include "engine/audio/sound_synth.h"
#include "engine/core/prefab_library.h"
#include "engine/core/scene_loader.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"

namespace {

// The recipe loads and states the sample count its synthesis makes.
nf::Status CheckSampleCount(const std::filesystem::path& file) {
  nf::Result<nf::SoundRecipe> recipe = nf::LoadSoundRecipe(file);
  if (!recipe) return recipe.status();
  const std::size_t made = nf::SynthesizeSamples(*recipe, recipe->seed).size();
  if (recipe->samples == made) return nf::Status::Ok();
  return nf::Status::Error(file.string() + ": samples: expected " + std::to_string(made) +
                           " (what the recipe synthesises; run write_sound_sample_counts), got " +
                           (recipe->samples ? std::to_string(*recipe->samples) : std::string("none")));
}

int Validate(const std::filesystem::path& assets) {
  nf::Log log;
  nf::World world(log, nf::WorldSettings{assets, 0, true});
  nf::RegisterAllTypes(world.types());
  int failures = 0;
  auto report = [&](const std::string& file, const nf::Status& status) {
    if (status) {
      std::cout << "ok      " << file << "\n";
    } else {
      std::cout << "FAILED  " << status.message() << "\n";
      ++failures;
    }
  };

  nf::Result<nf::Json> build = nf::ReadJsonFile(assets / "build.json");
  if (!build) {
    report("build.json", build.status());
    return 1;
  }
  for (const nf::Json& entry : (*build)["scenes"]) {
    std::string file = entry.get<std::string>();
    nf::Result<nf::Json> document = nf::ReadJsonFile(assets / file);
    if (!document) {
      report(file, document.status());
      continue;
    }
    nf::Scene& scene = world.AddScene(nf::SceneRole::Staged, file, -1);
    nf::SceneLoader loader(world, scene, file);
    nf::Status loaded = loader.LoadSceneDocument(*document);
    if (loaded) loaded = world.BuildEveryChildrenFile(scene);
    report(file, loaded);
    world.UnloadScene(scene);
  }

  std::error_code ec;
  for (const auto& item : std::filesystem::recursive_directory_iterator(assets / "prefabs", ec)) {
    if (item.path().extension() != ".json") continue;
    std::string name = std::filesystem::relative(item.path(), assets / "prefabs").replace_extension().generic_string();
    nf::Result<nf::GameObject*> prefab = world.prefabs().Get(name);
    report("prefabs/" + name + ".json", prefab ? nf::Status::Ok() : prefab.status());
  }
  for (const auto& item : std::filesystem::directory_iterator(assets / "audio", ec)) {
    if (item.path().extension() != ".json") continue;
    report("audio/" + item.path().filename().string(), CheckSampleCount(item.path()));
  }
  return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path assets = argc > 1 ? argv[1] : NIGHTFORT_ASSET_DIR;
  return Validate(assets);
}
