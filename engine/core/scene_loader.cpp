/*
 * Turns parsed JSON into game objects in two passes. BuildObject creates or clones an object,
 * applies its keys and components and recurses into its children, while field codecs queue
 * references through DeferReference. BindReferences then resolves the queue, when every object of
 * the file exists, so a reference may point forward. The three Load methods share this state
 * (roots_, ids_, pending_, holder_), and a failure in either pass removes the objects built so
 * far.
 */
#include "engine/core/scene_loader.h"

#include "engine/core/prefab_library.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace nf {
namespace {

// The full set of keys an object may carry; a new key must be added here as well as handled below,
// or ApplyObjectKeys rejects it as unknown.
constexpr std::string_view kObjectKeys[] = {"name",     "tag",      "layer", "active",     "id",      "position",
                                            "rotation", "scale",    "components", "children", "prefab",
                                            "childrenFile"};

bool IsObjectKey(std::string_view key) {
  for (std::string_view known : kObjectKeys) {
    if (key == known) return true;
  }
  return false;
}

}  // namespace

std::string JsonKind(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "an integer";
    case Json::value_t::number_float: return "a number";
    case Json::value_t::string: return "a string";
    case Json::value_t::array: return "an array";
    case Json::value_t::object: return "an object";
    default: return "an unsupported value";
  }
}

std::string TypeNameOf(const LoadContext& context, std::type_index type) {
  // GameObject is answered before the registry is asked. A type the registry does not know falls
  // back to the compiler's own name for it, which is readable enough for a message only.
  if (type == std::type_index(typeid(GameObject))) return "GameObject";
  const TypeInfo* info = context.types().Find(type);
  return info ? info->name : std::string(type.name());
}

// Accepts a hex string, three floats or four floats. "#ff8000" becomes 0xff8000ff once the opaque
// alpha is appended, then (1, 0.502, 0, 1) after the division by 255.
Status FieldCodec<Vector4>::Read(Vector4& v, const Json& j, LoadContext&) {
  if (j.is_string()) {
    std::string text = j.get<std::string>();
    // The length and digit tests come first so that std::stoul cannot throw: it sees six or eight
    // hex digits, which fit in 32 bits.
    if ((text.size() == 7 || text.size() == 9) && text[0] == '#' &&
        text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
      unsigned long bits = std::stoul(text.substr(1), nullptr, 16);
      if (text.size() == 7) bits = (bits << 8) | 0xFF;
      v = Vector4(static_cast<float>((bits >> 24) & 0xFF), static_cast<float>((bits >> 16) & 0xFF),
                  static_cast<float>((bits >> 8) & 0xFF), static_cast<float>(bits & 0xFF)) /
          255.0f;
      return Status::Ok();
    }
    return Status::Error("expected a colour \"#rrggbb\" or \"#rrggbbaa\", got \"" + text + "\"");
  }
  if (j.is_array() && j.size() == 3) {
    if (Status s = ReadFloats<3>(&v.x, j); !s) return s;
    v.w = 1;
    return Status::Ok();
  }
  return ReadFloats<4>(&v.x, j);
}

SceneLoader::SceneLoader(World& world, Scene& scene, std::string fileLabel)
    : world_(world), scene_(scene), fileLabel_(std::move(fileLabel)), assetDirectory_(world.settings().assetDirectory.string()) {}

const TypeRegistry& SceneLoader::types() const { return world_.types(); }

// Gives messages one shape, "file: where: message"; an empty `where` drops the middle part, for
// errors about the document as a whole.
Status SceneLoader::Fail(const std::string& where, const std::string& message) const {
  return Status::Error(fileLabel_ + ": " + (where.empty() ? "" : where + ": ") + message);
}

Status SceneLoader::LoadSceneDocument(const Json& document) {
  if (!document.is_object()) return Fail("", "expected a scene object with \"objects\"");
  // Unknown keys are refused before anything is built, so a misspelt key is reported instead of
  // silently ignored.
  for (const auto& [key, value] : document.items()) {
    if (key != "name" && key != "objects") return Fail("", "unknown scene key \"" + key + "\" (expected name, objects)");
  }
  if (document.contains("name")) {
    if (!document["name"].is_string()) return Fail("", "\"name\" must be a string");
    scene_.name = document["name"].get<std::string>();
  }
  if (!document.contains("objects") || !document["objects"].is_array()) {
    return Fail("", "\"objects\" must be an array of objects");
  }
  return BuildAndBind(document["objects"], nullptr, "");
}

// Stops at the first bad node. Binding waits until all nodes are built, so the first object can
// refer to the last.
Status SceneLoader::BuildAndBind(const Json& nodes, Transform* parent, const std::string& parentPath) {
  for (const Json& node : nodes) {
    Result<GameObject*> built = BuildObject(node, parent, parentPath);
    if (!built) {
      RemoveBuiltObjects();
      return built.status();
    }
  }
  if (Status bound = BindReferences(); !bound) {
    RemoveBuiltObjects();
    return bound;
  }
  return Status::Ok();
}

Result<GameObject*> SceneLoader::LoadPrefabDocument(const Json& document) {
  Result<GameObject*> built = BuildObject(document, nullptr, "");
  if (built) {
    // A binding error replaces the built object in the result, so the single check below cleans up
    // after both passes.
    if (Status bound = BindReferences(); !bound) built = bound;
  }
  if (!built) RemoveBuiltObjects();
  return built;
}

Status SceneLoader::LoadChildrenDocument(GameObject& holder, const Json& document) {
  if (!document.is_object() || !document.contains("children") || !document["children"].is_array()) {
    return Fail("", "expected a children file: an object with \"children\", an array of objects");
  }
  for (const auto& [key, value] : document.items()) {
    if (key != "children") return Fail("", "unknown children file key \"" + key + "\" (expected children)");
  }
  // Set only once the document has passed its checks. From here on, BuildObject counts objects
  // directly under the holder as roots, and BindReferences starts paths at the scene's roots.
  holder_ = &holder;
  return BuildAndBind(document["children"], &holder.transform(), holder.path());
}

void SceneLoader::RemoveBuiltObjects() {
  // At once: a children file's holder may be about to wake, and must not wake these.
  for (GameObject* root : roots_) world_.RemoveNow(*root);
  // The pointers are dropped with their objects, so that none is left to be removed or searched
  // again.
  roots_.clear();
}

// Creates one object and its subtree. A node with "prefab" starts as a clone of the template and
// its keys then act as overrides; any other node starts as a new, empty object.
Result<GameObject*> SceneLoader::BuildObject(const Json& node, Transform* parent, const std::string& parentPath) {
  if (!node.is_object()) return Fail(parentPath, "expected an object, got " + JsonKind(node));
  std::string name = node.contains("name") && node["name"].is_string() ? node["name"].get<std::string>() : "";
  // A name that is not a string counts as missing. An instance may go without one and keeps the
  // name of its clone.
  if (name.empty() && !node.contains("prefab")) return Fail(parentPath, "an object needs a \"name\"");

  GameObject* object = nullptr;
  bool isInstance = node.contains("prefab");
  if (isInstance) {
    if (!node["prefab"].is_string()) return Fail(parentPath, "\"prefab\" must be a prefab name");
    // The library reads the prefab with a loader of its own, so ids and pending references of that
    // file do not mix with this one's.
    Result<GameObject*> prefab = LoadPrefab(node["prefab"].get<std::string>());
    if (!prefab) return Fail(parentPath + "/" + name, prefab.message());
    object = &world_.CloneTree(**prefab, scene_, parent);
    if (!name.empty()) object->name = name;
  } else {
    object = &world_.NewObject(name, scene_, parent);
  }
  // Recorded before its keys are applied, so that an error in them still finds the object in
  // roots_ and removes it. The parent to compare with is null for scenes and prefabs, and the
  // holder's transform for a children file.
  if (parent == (holder_ ? &holder_->transform() : nullptr)) roots_.push_back(object);
  // Uses the object's final name, since the node of an instance may have none.
  std::string path = parentPath + "/" + object->name;
  if (Status s = ApplyObjectKeys(*object, node, path, isInstance); !s) return s;
  return object;
}

// Applies the keys in a fixed order, whatever their order in the file. Absent keys leave the
// object as it is, which on an instance means the template's values stay.
Status SceneLoader::ApplyObjectKeys(GameObject& object, const Json& node, const std::string& path, bool isInstance) {
  LoadContext& context = *this;
  for (const auto& [key, value] : node.items()) {
    if (!IsObjectKey(key)) return Fail(path, "unknown object key \"" + key + "\"");
  }
  if (node.contains("tag")) {
    if (Status s = FieldCodec<std::string>::Read(object.tag, node["tag"], context); !s) return Fail(path, "tag: " + s.message());
  }
  if (node.contains("layer")) {
    int layer = 0;
    // Read into a local first, so the object keeps its layer unless the value is both an integer
    // and in range.
    if (Status s = FieldCodec<int>::Read(layer, node["layer"], context); !s || layer < 0 || layer > 31) {
      return Fail(path, "layer: expected an integer 0–31");
    }
    object.layer = layer;
  }
  if (node.contains("active")) {
    bool active = true;
    if (Status s = FieldCodec<bool>::Read(active, node["active"], context); !s) return Fail(path, "active: " + s.message());
    object.SetActive(active);
  }
  if (node.contains("id")) {
    if (!node["id"].is_string() || node["id"].get<std::string>().empty()) return Fail(path, "id: expected a non-empty string");
    std::string id = node["id"].get<std::string>();
    // Ids are unique per loader, that is per file; two files may use the same one.
    for (const auto& [known, unused] : ids_) {
      if (known == id) return Fail(path, "id \"" + id + "\" is used twice in the file");
    }
    ids_.emplace_back(id, &object);
  }
  Transform& transform = object.transform();
  if (node.contains("position")) {
    // Starts from the current value and writes back only after a successful read, so a bad value
    // never reaches the transform.
    Vector3 position = transform.localPosition();
    if (Status s = FieldCodec<Vector3>::Read(position, node["position"], context); !s) {
      return Fail(path, "position: " + s.message());
    }
    transform.SetLocalPosition(position);
  }
  if (node.contains("rotation")) {
    Quaternion rotation = transform.localRotation();
    if (Status s = FieldCodec<Quaternion>::Read(rotation, node["rotation"], context); !s) {
      return Fail(path, "rotation: " + s.message());
    }
    transform.SetLocalRotation(rotation);
  }
  if (node.contains("scale")) {
    Vector3 scale = transform.localScale();
    if (Status s = FieldCodec<Vector3>::Read(scale, node["scale"], context); !s) {
      return Fail(path, "scale: " + s.message());
    }
    transform.SetLocalScale(scale);
  }
  if (node.contains("components")) {
    if (!node["components"].is_array()) return Fail(path, "\"components\" must be an array");
    for (const Json& entry : node["components"]) {
      if (Status s = ApplyComponent(object, entry, path, isInstance); !s) return s;
    }
  }
  // Only the name is checked and stored here; the file is not opened, so a missing one does not
  // fail this load.
  if (node.contains("childrenFile")) {
    const Json& file = node["childrenFile"];
    if (!file.is_string() || !IsSafeAssetName(file.get_ref<const std::string&>()) ||
        !file.get_ref<const std::string&>().ends_with(".json")) {
      return Fail(path, "childrenFile: expected a relative \".json\" file name inside the asset folder, of letters, "
                        "digits, '_', '-', '.', ' ' and '/'");
    }
    object.childrenFile = file.get<std::string>();
  }
  if (node.contains("children")) {
    if (!node["children"].is_array()) return Fail(path, "\"children\" must be an array");
    // Children are added to those the object already has, so on an instance they join the clone's
    // own children and do not replace them.
    for (const Json& child : node["children"]) {
      Result<GameObject*> built = BuildObject(child, &object.transform(), path);
      if (!built) return built.status();
    }
  }
  return Status::Ok();
}

// Finds or attaches the component, then sets only the fields the entry names. On a plain object
// two entries of one type give two components; on an instance the second entry edits the same
// component as the first.
Status SceneLoader::ApplyComponent(GameObject& object, const Json& entry, const std::string& path, bool isInstance) {
  if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
    return Fail(path, "a component needs \"type\": a type name");
  }
  std::string typeName = entry["type"].get<std::string>();
  const TypeInfo* type = world_.types().Find(typeName);
  if (!type) return Fail(path, "unknown component type \"" + typeName + "\"");

  // On a prefab instance, a type the template already has is an override of it.
  Component* component = nullptr;
  if (isInstance) {
    for (const auto& existing : object.components()) {
      // TypeInfo is compared by address, as both pointers come from the world's one registry. The
      // first match wins.
      if (world_.types().TypeOf(*existing) == type) {
        component = existing.get();
        break;
      }
    }
  }
  if (!component) component = &world_.Attach(object, type->create());

  if (entry.contains("enabled")) {
    // Only a Behaviour can be switched on and off, so "enabled" on another component is an error
    // even when its value is a boolean.
    auto* behaviour = dynamic_cast<Behaviour*>(component);
    if (!behaviour || !entry["enabled"].is_boolean()) {
      return Fail(path, typeName + ".enabled: expected true or false on a behaviour");
    }
    behaviour->SetEnabled(entry["enabled"].get<bool>());
  }
  for (const auto& [key, value] : entry.items()) {
    if (key == "type" || key == "enabled") continue;
    const FieldEntry<Component>* field = type->FindField(key);
    if (!field) return Fail(path, typeName + ": unknown field \"" + key + "\"");
    // Set before the read because the codec may call DeferReference, which copies it: a reference
    // that fails later, in BindReferences, can still name the field it came from.
    where_ = path + ": " + typeName + "." + key;
    if (Status s = field->read(*component, value, *this); !s) return Fail(path, typeName + "." + key + ": " + s.message());
  }
  where_.clear();
  return Status::Ok();
}

// Only queues the reference: its target may not be built yet. `bind` runs in BindReferences, so
// whatever it captures must live until then.
void SceneLoader::DeferReference(std::string reference, std::function<Status(GameObject&)> bind) {
  pending_.push_back({std::move(reference), std::move(bind), where_});
}

Result<GameObject*> SceneLoader::LoadPrefab(std::string_view name) { return world_.prefabs().Get(name); }

// Returns null when nothing matches. "#wolf" looks up an id of this file; "/Camp/Wolf/Head" splits
// into the root name "Camp" and the rest "Wolf/Head", which is searched below that root.
GameObject* SceneLoader::Resolve(const std::string& reference, const std::vector<GameObject*>& pathRoots) const {
  if (reference.starts_with('#')) {
    for (const auto& [id, object] : ids_) {
      if (id == reference.substr(1)) return object;
    }
    return nullptr;
  }
  if (!reference.starts_with('/')) return nullptr;
  std::string_view path(reference);
  path.remove_prefix(1);
  size_t slash = path.find('/');
  std::string_view rootName = path.substr(0, slash);
  // For "/Camp" there is no second slash, so the root name is the whole path and the rest is
  // empty.
  std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  for (GameObject* root : pathRoots) {
    // Roots may share a name, so a failed search under one goes on to the next.
    if (root->name != rootName) continue;
    if (Transform* found = root->transform().Find(rest)) return &found->gameObject();
  }
  return nullptr;
}

Status SceneLoader::BindReferences() {
  // In a children file a path may lead to any root of the scene it joins, such as one built
  // earlier from the scene file. Ids still cover this file alone.
  const std::vector<GameObject*> pathRoots = holder_ ? world_.RootObjects(scene_) : roots_;
  for (PendingReference& pending : pending_) {
    GameObject* target = Resolve(pending.reference, pathRoots);
    if (!target) {
      return Fail(pending.where, "reference \"" + pending.reference +
                                     "\" names no object in the file (expected \"/Root/Child\" or \"#id\")");
    }
    if (Status s = pending.bind(*target); !s) return Fail(pending.where, s.message());
  }
  pending_.clear();
  return Status::Ok();
}

}  // namespace nf
