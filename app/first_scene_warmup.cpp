/*
 * Work is split between two threads: the constructor starts Make on a worker, and HandOver waits
 * for its result and moves it into the caches. Make goes from the build list to the scene, from
 * the documents to the material and clip paths in them, from the materials to recipes, and from
 * there to finished textures and clips. It is static and touches no member, so the future is the
 * only link between the worker and the object.
 */
#include "app/first_scene_warmup.h"

#include <fstream>
#include <optional>
#include <set>
#include <string_view>
#include <utility>

#include "engine/audio/audio_clip_cache.h"
#include "engine/audio/clip_loader.h"
#include "engine/render/material_cache.h"
#include "engine/render/texture_recipes.h"

namespace nf {
namespace {

using Json = nlohmann::json;

// Gives nullopt for a file that does not open and for text that is not JSON: with exceptions off,
// parse returns a discarded value instead of throwing.
std::optional<Json> ReadJson(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) return std::nullopt;
  Json data = Json::parse(in, nullptr, /*allow_exceptions=*/false);
  if (data.is_discarded()) return std::nullopt;
  return data;
}

// "materials/wall.json" matches the folder "materials/"; "materials/../wall.json" does not,
// because ".." could lead out of the folder.
bool Names(std::string_view value, std::string_view folder) {
  return value.starts_with(folder) && value.ends_with(".json") && value.find("..") == std::string_view::npos;
}

// Every material and clip path the document names, at any depth.
void CollectPaths(const Json& node, std::set<std::string>& materials, std::set<std::string>& clips) {
  if (node.is_string()) {
    const std::string& value = node.get_ref<const std::string&>();
    if (Names(value, "materials/")) materials.insert(value);
    if (Names(value, "audio/")) clips.insert(value);
    return;
  }
  // Iterating an object gives its values, so a path used as a key is not collected.
  if (node.is_structured()) {
    for (const Json& child : node) CollectPaths(child, materials, clips);
  }
}

// The texture recipes of a material file: its "mainTexture" and its "textures" objects.
void CollectRecipes(const Json& material, std::vector<Json>& recipes) {
  if (!material.is_object()) return;
  if (auto main = material.find("mainTexture"); main != material.end() && main->is_object()) recipes.push_back(*main);
  if (auto named = material.find("textures"); named != material.end() && named->is_object()) {
    for (const Json& texture : *named) {
      if (texture.is_object()) recipes.push_back(texture);
    }
  }
}

}  // namespace

FirstSceneWarmup::FirstSceneWarmup(std::filesystem::path assetDirectory, int buildIndex,
                                   std::vector<std::string> alsoPaths)
    : work_(std::async(std::launch::async,
                       [directory = std::move(assetDirectory), buildIndex, paths = std::move(alsoPaths)]() mutable {
                         return Make(directory, buildIndex, std::move(paths));
                       })) {}

// After HandOver the future is no longer valid, and waiting on it would be undefined, hence the
// check.
FirstSceneWarmup::~FirstSceneWarmup() {
  if (work_.valid()) work_.wait();
}

FirstSceneWarmup::Made FirstSceneWarmup::Make(const std::filesystem::path& assetDirectory, int buildIndex,
                                              std::vector<std::string> assetPaths) {
  if (std::optional<Json> build = ReadJson(assetDirectory / "build.json")) {
    const Json* scenes = build->is_object() && build->contains("scenes") ? &(*build)["scenes"] : nullptr;
    // With three scenes, indices 0 to 2 pass. Any other index, or an entry that is not a string,
    // adds no scene, and the remaining paths are still worked through.
    if (scenes && scenes->is_array() && buildIndex >= 0 && static_cast<std::size_t>(buildIndex) < scenes->size() &&
        (*scenes)[static_cast<std::size_t>(buildIndex)].is_string()) {
      assetPaths.push_back((*scenes)[static_cast<std::size_t>(buildIndex)].get<std::string>());
    }
  }
  // Sets, so that a file named by several documents is read and made once.
  std::set<std::string> materialPaths;
  std::set<std::string> clipPaths;
  for (const std::string& path : assetPaths) {
    if (std::optional<Json> document = ReadJson(assetDirectory / path)) CollectPaths(*document, materialPaths, clipPaths);
  }
  std::vector<Json> recipes;
  for (const std::string& path : materialPaths) {
    if (std::optional<Json> material = ReadJson(assetDirectory / path)) CollectRecipes(*material, recipes);
  }
  Made made;
  for (Json& recipe : recipes) {
    Result<Texture> texture = GenerateTexture(recipe, "warm-up", kMaxTextureSize);
    // The recipe is moved only after its texture was generated from it; one that fails is left
    // out.
    if (texture) made.textures.emplace_back(std::move(recipe), std::make_shared<const Texture>(std::move(*texture)));
  }
  for (const std::string& path : clipPaths) {
    Result<std::shared_ptr<const AudioClip>> clip = LoadAudioClip(assetDirectory / path);
    if (!clip) continue;
    (*clip)->Render();
    made.clips.emplace_back(path, std::move(*clip));
  }
  return made;
}

void FirstSceneWarmup::HandOver(MaterialCache& materials, AudioClipCache& clips, bool soundsPlay) {
  // Blocks until Make is done and rethrows anything it threw.
  Made made = work_.get();
  // The size must stay the one Make generated with, so change both together.
  for (auto& [recipe, texture] : made.textures) materials.AdoptRecipeTexture(recipe, kMaxTextureSize, std::move(texture));
  if (!soundsPlay) return;
  for (auto& [path, clip] : made.clips) clips.Adopt(path, std::move(clip));
}

}  // namespace nf
