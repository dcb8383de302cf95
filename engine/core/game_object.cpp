/*
 * Carries out the parts of a game object that need the world: activation and attaching components
 * are passed on to it, and messages find their target methods through its type registry. The
 * object holds its components, while the world does the attaching and waking.
 */
#include "engine/core/game_object.h"

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace nf {

GameObject::GameObject(World& world, std::string objectName)
    : name(std::move(objectName)), world_(&world), transform_(*this) {}

// Components go first, while the object they belong to is still whole.
GameObject::~GameObject() { components_.clear(); }

void GameObject::SetActive(bool active) { world_->SetActive(*this, active); }

// Climbs from this object to its root, putting each name in front: for Child under Root, "/Child"
// becomes "/Root/Child".
std::string GameObject::path() const {
  std::string result;
  for (const Transform* t = &transform_; t; t = t->parent()) result = "/" + t->gameObject().name + result;
  return result;
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component) {
  Component& added = world_->Attach(*this, std::move(component));
  if (activeInHierarchy_) world_->WakeComponent(added);
  return added;
}

void GameObject::SendMessage(std::string_view method, const std::any& argument, SendMessageOptions options) {
  if (!activeInHierarchy_) return;
  // Receivers may add or remove components: walk a snapshot by weak reference.
  std::vector<Ref<Component>> receivers;
  receivers.reserve(components_.size());
  for (const auto& component : components_) receivers.emplace_back(component.get());
  bool received = false;
  for (Ref<Component>& ref : receivers) {
    Component* component = ref.get();
    // An earlier receiver's call may have removed this component; its reference then reads as
    // null.
    if (!component) continue;
    const TypeInfo* type = world_->types().TypeOf(*component);
    const MethodInfo* info = type ? type->FindMethod(method) : nullptr;
    if (!info) continue;
    // Set before the call, so a method that fails is logged as a failure and not also as a missing
    // receiver.
    received = true;
    if (Status s = info->call(*component, AdaptArgument(*info, argument)); !s) {
      world_->log().Error("SendMessage " + std::string(method) + " to " + path() + ": " + s.message());
    }
  }
  if (!received && options == SendMessageOptions::RequireReceiver) {
    world_->log().Error("SendMessage " + std::string(method) + " has no receiver on " + path() + "!");
  }
}

}  // namespace nf
