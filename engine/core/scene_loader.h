// SceneLoader: builds game objects from scene and prefab files (JSON). It builds the
// whole tree, then binds the references between objects; anything wrong — a file that
// does not parse, an unknown type or field, a value of the wrong type, a reference to
// nothing — is one error naming the file, the object path and the field, and leaves
// no object behind.
//
// A scene file:  {"name": "Mission", "objects": [<object>, …]}
// A prefab file: <object>
// An object:     {"name": "Wolf", "tag": "Enemy", "layer": 9, "active": true, "id": "wolf",
//                 "position": [x, y, z], "rotation": [x°, y°, z°], "scale": [x, y, z],
//                 "components": [{"type": "AIBehaviour", "enabled": true, "speed": 3}, …],
//                 "children": [<object>, …], "childrenFile": "scenes/mission/level04.json"}
// or an instance of a prefab, with overrides:
//                {"prefab": "wolf", "name": "Wolf 2", "position": […],
//                 "components": [{"type": "AIBehaviour", "speed": 4}], "children": […]}
// A reference is "/Root/Child" within the same file, "#id", or {"prefab": "name"}.
//
// A children file, {"children": [<object>, …]}, holds more children of the object that
// names it, built only when that object first becomes active (World::BuildChildrenFile).
// Its "/Root/Child" references start at the roots of the scene it is built into, so they
// read as they would in the scene file itself.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/field_codec.h"
#include "engine/core/json_file.h"

namespace nf {

class Scene;
class World;

class SceneLoader final : public LoadContext {
 public:
  // Objects go into `scene`, which must not be running: they wake when it does.
  // `fileLabel` names the file in messages.
  SceneLoader(World& world, Scene& scene, std::string fileLabel);

  // Builds every object of a scene document. On error the scene holds none of them.
  Status LoadSceneDocument(const Json& document);
  // Builds the one object of a prefab document.
  Result<GameObject*> LoadPrefabDocument(const Json& document);
  // Builds a children file's objects under `holder`, an object of the loader's scene. On
  // error `holder` keeps none of them.
  Status LoadChildrenDocument(GameObject& holder, const Json& document);

  // LoadContext
  void DeferReference(std::string reference, std::function<Status(GameObject&)> bind) override;
  Result<GameObject*> LoadPrefab(std::string_view name) override;
  const std::string& assetDirectory() const override { return assetDirectory_; }
  const TypeRegistry& types() const override;

 private:
  struct PendingReference {
    std::string reference;
    std::function<Status(GameObject&)> bind;
    std::string where;  // "object path: Type.field"
  };

  // Builds each of `nodes` under `parent`, then binds the references; on error removes
  // what it built.
  Status BuildAndBind(const Json& nodes, Transform* parent, const std::string& parentPath);
  Result<GameObject*> BuildObject(const Json& node, Transform* parent, const std::string& parentPath);
  Status ApplyObjectKeys(GameObject& object, const Json& node, const std::string& path, bool isInstance);
  Status ApplyComponent(GameObject& object, const Json& entry, const std::string& path, bool isInstance);
  Status BindReferences();
  // `pathRoots`: where "/Root/…" paths start.
  GameObject* Resolve(const std::string& reference, const std::vector<GameObject*>& pathRoots) const;
  Status Fail(const std::string& where, const std::string& message) const;
  void RemoveBuiltObjects();

  World& world_;
  Scene& scene_;
  GameObject* holder_ = nullptr;  // a children file's holder, or none for scenes and prefabs
  std::string fileLabel_;
  std::string assetDirectory_;
  std::string where_;  // the object and field being read, for deferred references
  std::vector<GameObject*> roots_;  // the objects built at the top (under holder_ for a children file)
  std::vector<std::pair<std::string, GameObject*>> ids_;
  std::vector<PendingReference> pending_;
};

}  // namespace nf
