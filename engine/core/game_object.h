// GameObject: a named thing in a scene — tag, layer, activation, a transform and the
// components that carry its behaviour. The world owns every game object; code refers
// to one through a Ref or finds it by name, tag, type or path.
#pragma once

#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace nf {

class Component;
class Scene;
class World;

enum class SendMessageOptions { RequireReceiver, DontRequireReceiver };

class GameObject final : public Object {
 public:
  GameObject(World& world, std::string name);
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject() override;

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;  // 0–31; physics queries filter by it
  // A file of children not built yet, relative to the asset folder (empty: none). The
  // world builds them the first time the object becomes active in a running scene, so a
  // scene can carry content it may never show (many levels, of which one plays) without
  // paying to build the rest.
  std::string childrenFile;

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  World& world() const { return *world_; }
  Scene& scene() const { return *scene_; }

  bool activeSelf() const { return activeSelf_; }
  // Active itself and every ancestor active, in a scene that is running.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Activating runs Awake (the first time) and OnEnable on the subtree that becomes
  // active; deactivating runs OnDisable and stops the subtree's sequences.
  void SetActive(bool active);
  bool CompareTag(std::string_view other) const { return tag == other; }
  // "/Root/Child/Grandchild" within its scene.
  std::string path() const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    component->template NoteCollisionHookOf<T>();
    return static_cast<T&>(AddComponent(std::move(component)));
  }
  // Attaches `component`; on an active object it is awoken (Awake, OnEnable) at once.
  Component& AddComponent(std::unique_ptr<Component> component);
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // Whether a component here may act on OnCollisionEnter (see
  // Component::listensForCollisions); kept as components come and go.
  bool hasCollisionListener() const { return collisionListeners_ > 0; }

  // Calls the method registered under `method` on every component of this object
  // that has one, with `argument` (empty: none). Inactive objects receive nothing.
  // With RequireReceiver, finding no receiver is an error line.
  void SendMessage(std::string_view method, const std::any& argument = {},
                   SendMessageOptions options = SendMessageOptions::RequireReceiver);

 private:
  friend class World;
  // This object's components of type T, added to `out` (no vector of their own).
  template <class T>
  void AppendComponents(std::vector<T*>& out) const;
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const;
  // The component as a T, or nullptr. A final class is matched by its exact type, which
  // is what a dynamic_cast finds too, without its walk of the component's class tree:
  // lookups by type run many times a frame. (The component's type is a parameter so that
  // `typeid(*component)` waits for the instantiation, where Component is complete.)
  template <class T, class AnyComponent = Component>
  static T* Match(AnyComponent* component) {
    if constexpr (std::is_final_v<T>) {
      return typeid(*component) == typeid(T) ? static_cast<T*>(component) : nullptr;
    } else {
      return dynamic_cast<T*>(component);
    }
  }

  World* world_;
  Scene* scene_ = nullptr;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool removalPending_ = false;
  int collisionListeners_ = 0;  // components that listen for collisions
  size_t worldIndex_ = 0;  // slot in the world's object list
};

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& component : components_) {
    if (auto* match = Match<T>(component.get())) return match;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  AppendComponents(out);
  return out;
}

template <class T>
void GameObject::AppendComponents(std::vector<T*>& out) const {
  for (const auto& component : components_) {
    if (auto* match = Match<T>(component.get())) out.push_back(match);
  }
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return;
  AppendComponents(out);
  for (int i = 0; i < transform_.childCount(); ++i) {
    transform_.GetChild(i)->gameObject().CollectInChildren(out, includeInactive);
  }
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  CollectInChildren(out, includeInactive);
  return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  std::vector<T*> all = GetComponentsInChildren<T>(includeInactive);
  return all.empty() ? nullptr : all.front();
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const Transform* t = &transform_; t; t = t->parent()) {
    if (T* match = t->gameObject().GetComponent<T>()) return match;
  }
  return nullptr;
}

}  // namespace nf
