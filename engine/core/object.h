// Object: what game objects and components share — an identity that a weak reference
// (`Ref<T>`) can test for removal. Nothing holds a raw pointer to an object it does not
// own across frames; it holds a Ref and asks it.
#pragma once

#include <cassert>
#include <cstdint>
#include <memory>
#include <type_traits>

namespace nf {

// Shared between an object and every Ref to it; the object clears `alive` as it goes.
struct Lifetime {
  bool alive = true;
};

class Object {
 public:
  Object() : lifetime_(std::make_shared<Lifetime>()), instanceId_(NextInstanceId()) {}
  // A copy is a new object: it gets an identity of its own.
  Object(const Object&) : Object() {}
  Object& operator=(const Object&) { return *this; }
  virtual ~Object() { lifetime_->alive = false; }

  const std::shared_ptr<Lifetime>& lifetime() const { return lifetime_; }
  // Unique within a run, never reused.
  uint64_t instanceId() const { return instanceId_; }

 private:
  static uint64_t NextInstanceId();
  std::shared_ptr<Lifetime> lifetime_;
  uint64_t instanceId_;
};

// A weak reference to a game object or component: empty once its target has been
// removed (destroyed, or unloaded with its scene). "Still exists" means `if (ref)`.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : target_(target), lifetime_(target ? target->lifetime() : nullptr) {}
  Ref(T& target) : Ref(&target) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  T* get() const { return lifetime_ && lifetime_->alive ? target_ : nullptr; }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const {
    T* target = get();
    assert(target && "dereferencing an empty Ref");
    return target;
  }
  T& operator*() const { return *operator->(); }
  void reset() { *this = Ref(); }

  // Two refs are equal when they name the same live object, or are both empty.
  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

 private:
  T* target_ = nullptr;
  std::shared_ptr<Lifetime> lifetime_;
};

}  // namespace nf
