// PrefabLibrary: the templates that Instantiate copies, one per file in
// assets/prefabs/, each loaded on first use and kept for the run in the world's
// templates scene (never awake, never found by searches).
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/status.h"

namespace nf {

class GameObject;
class World;

class PrefabLibrary {
 public:
  explicit PrefabLibrary(World& world) : world_(world) {}

  // The template of "assets/prefabs/<name>.json". Names are relative paths of letters,
  // digits, '_', '-', ' ' and '/', so data cannot reach outside the prefab folder.
  Result<GameObject*> Get(std::string_view name);

 private:
  World& world_;
  std::map<std::string, Ref<GameObject>, std::less<>> loaded_;
  std::vector<std::string> loading_;  // the chain being loaded, to refuse cycles
};

}  // namespace nf
