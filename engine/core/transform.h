// Transform: where a game object is — its local position, rotation and scale under
// its parent, and the parent/children tree in order. World values are computed from
// the chain of parents when first asked after a change and kept until the transform or
// one of its parents changes again: physics, navigation and the render read the same
// bones and agents many times a frame. Changing a parent goes through SetParent so the
// tree, activation and scene membership stay consistent.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace nf {

class GameObject;

enum class Space { Self, World };

// A transform's place in the world, found in one walk up its parents.
struct WorldPose {
  Vector3 position{0};
  Quaternion rotation = IdentityRotation();
  Vector3 lossyScale{1};
};

class Transform {
 public:
  explicit Transform(GameObject& owner) : gameObject_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 position);
  Quaternion localRotation() const { return localRotation_; }
  void SetLocalRotation(Quaternion rotation);
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 scale);

  GameObject& gameObject() const { return *gameObject_; }

  Vector3 position() const;
  void SetPosition(Vector3 worldPosition);
  Quaternion rotation() const;
  void SetRotation(Quaternion worldRotation);
  Vector3 eulerAngles() const { return EulerAngles(rotation()); }
  void SetEulerAngles(Vector3 degrees) { SetRotation(Euler(degrees)); }
  Vector3 localEulerAngles() const { return EulerAngles(localRotation_); }
  void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Euler(degrees)); }
  // The product of the scales down the chain (exact without rotated non-uniform scale).
  Vector3 lossyScale() const;
  // position(), rotation() and lossyScale() at once, for code that needs all three
  // every step (physics follows every collider's transform).
  WorldPose worldPose() const;
  // Names the world values as they stand: the same non-zero stamp as at an earlier read
  // means they are still the ones read then, so a reader that follows this transform
  // each step (physics does, for every wall of a level) skips reading them. Zero while
  // they wait to be computed.
  std::uint32_t worldStamp() const { return stale_ ? 0 : computations_; }

  Vector3 forward() const { return rotation() * axis::kForward; }
  Vector3 right() const { return rotation() * axis::kRight; }
  Vector3 up() const { return rotation() * axis::kUp; }

  Matrix4 localToWorldMatrix() const;
  Matrix4 worldToLocalMatrix() const;
  Vector3 TransformPoint(Vector3 localPoint) const;
  Vector3 InverseTransformPoint(Vector3 worldPoint) const;
  Vector3 TransformDirection(Vector3 localDirection) const { return rotation() * localDirection; }
  Vector3 InverseTransformDirection(Vector3 worldDirection) const;

  void Translate(Vector3 offset, Space space = Space::Self);
  void Rotate(Vector3 eulerDegrees, Space space = Space::Self);
  // Turns the forward axis toward `target`; nothing happens when it is here.
  void LookAt(Vector3 target, Vector3 worldUp = axis::kUp);

  Transform* parent() const { return parent_; }
  Transform& root();
  // Moves this transform under `parent` (nullptr: to the scene's roots), keeping its
  // world pose when `worldPositionStays`. A parent inside this subtree is refused.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  // The child at `index` (0-based, in order), or nullptr when out of range.
  Transform* GetChild(int index) const;
  // The descendant at a relative path of child names ("Panel/OK"), or nullptr.
  Transform* Find(std::string_view path) const;
  int GetSiblingIndex() const;
  bool IsChildOf(const Transform& ancestor) const;

 private:
  friend class GameObject;
  friend class World;

  // The chain's values at this transform. A point p of this space lies at
  // position + rotation * (lossyScale * p) in the world, unless an uneven scale above
  // turns with a rotation below it: then the chain shears and `linear` holds its map.
  struct WorldValues {
    Vector3 position{0};
    Quaternion rotation = IdentityRotation();
    Vector3 lossyScale{1};
    bool sheared = false;
    glm::mat3 linear{1};  // only when sheared

    Vector3 Apply(Vector3 point) const { return sheared ? linear * point : rotation * (lossyScale * point); }
  };

  bool OnlyTranslates() const;
  const WorldValues& World() const;
  // A stale transform has stale descendants only, so marking stops where the mark is;
  // and it goes on only into the children asked for their values since the last mark
  // (moving an enemy leaves its parts, sounds and effects untouched). A change of the
  // kept values only, hence const.
  void MarkStale() const;
  // Takes `child` off this transform's lists, when it leaves for another parent or is removed.
  void ForgetChild(Transform& child);

  GameObject* gameObject_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vector3 localPosition_{0};
  Quaternion localRotation_ = IdentityRotation();
  Vector3 localScale_{1};
  mutable WorldValues world_;
  mutable bool stale_ = true;
  mutable std::uint32_t computations_ = 0;  // of the world values; never 0 once computed
  mutable bool listedFresh_ = false;                     // on the parent's freshChildren_
  mutable std::vector<const Transform*> freshChildren_;  // children whose world values are kept
};

}  // namespace nf
