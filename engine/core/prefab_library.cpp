#include "engine/core/prefab_library.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/scene_loader.h"
#include "engine/core/world.h"

namespace nf {
namespace {

bool IsSafePrefabName(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.back() == '/') return false;
  if (name.find("..") != std::string_view::npos || name.find("//") != std::string_view::npos) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == ' ' || c == '/';
  });
}

}  // namespace

Result<GameObject*> PrefabLibrary::Get(std::string_view name) {
  if (auto found = loaded_.find(name); found != loaded_.end() && found->second) return found->second.get();
  if (!IsSafePrefabName(name)) {
    return Result<GameObject*>::Error("prefab name \"" + std::string(name) +
                                      "\" is not a relative name of letters, digits, '_', '-', ' ' and '/'");
  }
  if (std::find(loading_.begin(), loading_.end(), name) != loading_.end()) {
    return Result<GameObject*>::Error("prefab \"" + std::string(name) + "\" contains itself");
  }

  std::string label = "prefabs/" + std::string(name) + ".json";
  Result<Json> document = ReadJsonFile(world_.settings().assetDirectory / label);
  if (!document) return document.status();

  loading_.emplace_back(name);
  SceneLoader loader(world_, world_.templatesScene(), label);
  Result<GameObject*> prefab = loader.LoadPrefabDocument(*document);
  loading_.pop_back();
  if (!prefab) return prefab.status();
  loaded_.insert_or_assign(std::string(name), Ref<GameObject>(*prefab));
  return *prefab;
}

}  // namespace nf
