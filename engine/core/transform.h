// Transform: where a game object is — its local position, rotation and scale under
// its parent, and the parent/children tree in order. World values are computed from
// the chain of parents on demand; changing a parent goes through SetParent so the
// tree, activation and scene membership stay consistent.
#pragma once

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

  Vector3 localPosition{0};
  Quaternion localRotation = IdentityRotation();
  Vector3 localScale{1};

  GameObject& gameObject() const { return *gameObject_; }

  Vector3 position() const;
  void SetPosition(Vector3 worldPosition);
  Quaternion rotation() const;
  void SetRotation(Quaternion worldRotation);
  Vector3 eulerAngles() const { return EulerAngles(rotation()); }
  void SetEulerAngles(Vector3 degrees) { SetRotation(Euler(degrees)); }
  Vector3 localEulerAngles() const { return EulerAngles(localRotation); }
  void SetLocalEulerAngles(Vector3 degrees) { localRotation = Euler(degrees); }
  // The product of the scales down the chain (exact without rotated non-uniform scale).
  Vector3 lossyScale() const;
  // position(), rotation() and lossyScale() at once, for code that needs all three
  // every step (physics follows every collider's transform).
  WorldPose worldPose() const;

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
  bool OnlyTranslates() const;
  friend class World;
  GameObject* gameObject_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
};

}  // namespace nf
