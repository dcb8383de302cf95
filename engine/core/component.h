// Component and Behaviour: the pieces of a game object that carry its rules. The world
// calls their hooks at fixed points of the frame (see World::RunFrame); a Behaviour can
// be switched off, runs timed sequences and delayed calls by method name.
#pragma once

#include <any>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/sequence.h"

namespace nf {

class Collider;
class GameObject;
class Log;
class Random;
class Transform;
class World;
struct Collision;
struct Time;

class Component : public Object {
 public:
  Component() = default;
  // Copies the field values, not the attachment: a copy belongs to no object until
  // the world adds it to one (Instantiate).
  Component(const Component& other) : Object(other), listensForCollisions_(other.listensForCollisions_) {}
  Component& operator=(const Component&) = delete;
  ~Component() override = default;

  GameObject& gameObject() const;
  Transform& transform() const;
  World& world() const;
  Time& time() const;
  Log& log() const;
  Random& random() const;
  const std::string& name() const;
  bool CompareTag(std::string_view tag) const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInParent() const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

  bool isAwake() const { return awake_; }
  bool hasStarted() const { return started_; }

  // Lifecycle hooks, in the order the world calls them. Awake runs when the object is
  // first active in the hierarchy; Start once, before the first Update; OnDestroy at
  // removal, for components that were awake.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The per-frame hooks' own versions note that the component's type does not
  // override them, so the frame stops calling them: most components (renderers,
  // colliders, UI) have no per-frame step, and a scene holds thousands. An override
  // must not call these.
  virtual void FixedUpdate() { unusedHooks_ |= kFixedUpdateHook; }
  virtual void Update() { unusedHooks_ |= kUpdateHook; }
  virtual void LateUpdate() { unusedHooks_ |= kLateUpdateHook; }
  virtual void OnGUI() { unusedHooks_ |= kOnGuiHook; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationFocus(bool /*hasFocus*/) {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerStay(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}

  // Components that can be switched off (behaviours, colliders, renderers) say so;
  // a plain component counts as always enabled.
  virtual bool isEnabled() const { return true; }

  // Whether this component may act on OnCollisionEnter: its type declares the hook (or
  // it was made where the type was not known, which counts as listening). Physics tests
  // solid contacts only where a listener or a dynamic body needs them.
  bool listensForCollisions() const { return listensForCollisions_; }
  // Called where components are made from a known type (AddComponent, the type registry).
  template <class T>
  void NoteCollisionHookOf() {
    listensForCollisions_ = !std::is_same_v<decltype(&T::OnCollisionEnter), void (Component::*)(const Collision&)>;
  }

  // Bits of the per-frame hooks, for the frame's bookkeeping.
  static constexpr uint8_t kFixedUpdateHook = 1;
  static constexpr uint8_t kUpdateHook = 2;
  static constexpr uint8_t kLateUpdateHook = 4;
  static constexpr uint8_t kOnGuiHook = 8;
  static constexpr int kHookCount = 4;
  // Whether the frame still calls the hook of this bit.
  bool usesHook(uint8_t hook) const { return (unusedHooks_ & hook) == 0; }

 private:
  friend class GameObject;
  friend class World;
  GameObject* gameObject_ = nullptr;  // the owner; set when attached, never changes
  uint8_t unusedHooks_ = 0;  // hooks found not overridden
  bool listensForCollisions_ = true;  // see listensForCollisions()
  bool awake_ = false;
  bool started_ = false;
  bool enableNotified_ = false;  // OnEnable was the last of OnEnable/OnDisable called
  bool removalPending_ = false;
  size_t awakeSlot_ = 0;  // index in the world's list of awake components, once awake
  // Index in the world's list of each hook's callers (by the hook bit's position), or
  // kNotListed once the component is off it.
  static constexpr uint32_t kNotListed = UINT32_MAX;
  std::array<uint32_t, kHookCount> hookSlots_{kNotListed, kNotListed, kNotListed, kNotListed};
};

class Behaviour : public Component {
 public:
  Behaviour() = default;
  Behaviour(const Behaviour& other) : Component(other), enabled_(other.enabled_) {}

  bool enabled() const { return enabled_; }
  // Switching a behaviour on or off calls OnEnable / OnDisable when its object is
  // active in the hierarchy. Sequences keep running; only deactivating the object or
  // removing the behaviour stops them.
  void SetEnabled(bool enabled);
  bool isEnabled() const override { return enabled_; }
  // Enabled and on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const;

  // Runs `sequence` at once up to its first wait; the world resumes it once per frame
  // after its wait is over. It ends with this behaviour (removal, deactivation,
  // StopAllSequences). Starting one on an inactive object logs an error and drops it.
  void StartSequence(Sequence sequence);
  void StopAllSequences();

  // Calls the method registered under `methodName` after `delaySeconds` of scaled
  // time; InvokeRepeating calls it again every `repeatRateSeconds` after that. The
  // calls go on while the behaviour is disabled or its object inactive, and end with
  // removal or CancelInvoke.
  void Invoke(std::string_view methodName, float delaySeconds);
  void InvokeRepeating(std::string_view methodName, float delaySeconds, float repeatRateSeconds);
  void CancelInvoke();
  void CancelInvoke(std::string_view methodName);
  bool IsInvoking(std::string_view methodName) const;

 private:
  bool enabled_ = true;
};

}  // namespace nf

#include "engine/core/game_object.h"

namespace nf {

template <class T>
T* Component::GetComponent() const {
  return gameObject().GetComponent<T>();
}

template <class T>
T* Component::GetComponentInParent() const {
  return gameObject().GetComponentInParent<T>();
}

template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return gameObject().GetComponentsInChildren<T>(includeInactive);
}

}  // namespace nf
