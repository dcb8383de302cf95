/*
 * Turns a prefab name into its template, reading the file only when no live copy is held. Building
 * a template can re-enter Get for the prefabs inside it, so a stack of names in progress refuses
 * cycles. A failure is not remembered: a later call reads the file again.
 */
#include "engine/core/prefab_library.h"

#include "engine/core/game_object.h"
#include "engine/core/scene_loader.h"
#include "engine/core/world.h"

namespace nf {
namespace {

// A prefab is named without its folder and extension, so a '.' has no place in the name.
bool IsSafePrefabName(std::string_view name) {
  return IsSafeAssetName(name) && name.find('.') == std::string_view::npos;
}

}  // namespace

Result<GameObject*> PrefabLibrary::Get(std::string_view name) {
  if (auto found = loaded_.find(name); found != loaded_.end() && found->second) return found->second.get();
  if (!IsSafePrefabName(name)) {
    return Result<GameObject*>::Error("prefab name \"" + std::string(name) +
                                      "\" is not a relative name of letters, digits, '_', '-', ' ' and '/'");
  }
  // If a contains b and b contains a, the stack is [a, b] when a is asked for again.
  if (std::find(loading_.begin(), loading_.end(), name) != loading_.end()) {
    return Result<GameObject*>::Error("prefab \"" + std::string(name) + "\" contains itself");
  }

  std::string label = "prefabs/" + std::string(name) + ".json";
  Result<Json> document = ReadJsonFile(world_.settings().assetDirectory / label);
  if (!document) return document.status();

  loading_.emplace_back(name);
  SceneLoader loader(world_, world_.templatesScene(), label);
  Result<GameObject*> prefab = loader.LoadPrefabDocument(*document);
  // Popped before the result is tested, so a failed load does not leave its name behind to look
  // like a cycle.
  loading_.pop_back();
  if (!prefab) return prefab.status();
  loaded_.insert_or_assign(std::string(name), Ref<GameObject>(*prefab));
  return *prefab;
}

}  // namespace nf
