/*
 * Connects components to their object and world. The Component accessors all go through
 * gameObject(), so none may be used before attachment, for example in a constructor. Behaviour
 * passes sequences and delayed calls to the world's schedulers, which are given the instance id or
 * the behaviour itself to tell owners apart.
 */
#include "engine/core/component.h"

#include <cassert>

#include "engine/core/world.h"

namespace nf {

GameObject& Component::gameObject() const {
  assert(gameObject_ && "a component is used before it is attached to an object");
  return *gameObject_;
}

Transform& Component::transform() const { return gameObject().transform(); }
World& Component::world() const { return gameObject().world(); }
Time& Component::time() const { return world().time(); }
Log& Component::log() const { return world().log(); }
Random& Component::random() const { return world().random(); }
const std::string& Component::name() const { return gameObject().name; }
bool Component::CompareTag(std::string_view tag) const { return gameObject().CompareTag(tag); }

void Behaviour::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Before Awake only the flag changes, and the world is not told.
  if (isAwake()) world().SetBehaviourEnabled(*this, enabled);
}

bool Behaviour::isActiveAndEnabled() const {
  return enabled_ && isAwake() && gameObject().activeInHierarchy();
}

void Behaviour::StartSequence(Sequence sequence) {
  if (!gameObject().activeInHierarchy()) {
    log().Error("Sequence couldn't be started because the game object '" + name() + "' is inactive!");
    return;
  }
  // Stored under the instance id, which StopAllSequences uses to find it again.
  world().sequences().Start(instanceId(), std::move(sequence));
}

void Behaviour::StopAllSequences() { world().sequences().StopOwnedBy(instanceId()); }

void Behaviour::Invoke(std::string_view methodName, float delaySeconds) {
  // A repeat rate of 0 asks for a single call.
  world().invokes().Schedule(*this, methodName, delaySeconds, 0);
}

void Behaviour::InvokeRepeating(std::string_view methodName, float delaySeconds, float repeatRateSeconds) {
  if (repeatRateSeconds <= 0) {
    log().Error("InvokeRepeating " + std::string(methodName) + ": the repeat rate must be above 0; calling it once");
  }
  world().invokes().Schedule(*this, methodName, delaySeconds, repeatRateSeconds);
}

void Behaviour::CancelInvoke() { world().invokes().Cancel(*this); }

void Behaviour::CancelInvoke(std::string_view methodName) {
  // An empty name cancels nothing; cancelling everything takes the overload without arguments.
  if (!methodName.empty()) world().invokes().Cancel(*this, methodName);
}

bool Behaviour::IsInvoking(std::string_view methodName) const {
  return world().invokes().IsScheduled(*this, methodName);
}

}  // namespace nf
