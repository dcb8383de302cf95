#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace nf {

Matrix4 Transform::localToWorldMatrix() const {
  Matrix4 local = TRS(localPosition, localRotation, localScale);
  return parent_ ? parent_->localToWorldMatrix() * local : local;
}

Matrix4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vector3 Transform::position() const {
  return parent_ ? parent_->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(Vector3 worldPosition) {
  localPosition = parent_ ? parent_->InverseTransformPoint(worldPosition) : worldPosition;
}

// Group objects and most scene roots only translate; the walks up the chain skip their
// rotation and scale, which would change nothing (a product by 1, a turn by the identity).
bool Transform::OnlyTranslates() const { return localRotation == IdentityRotation() && localScale == Vector3(1); }

Quaternion Transform::rotation() const {
  if (!parent_) return localRotation;
  const Quaternion above = parent_->rotation();
  return localRotation == IdentityRotation() ? above : above * localRotation;
}

void Transform::SetRotation(Quaternion worldRotation) {
  localRotation = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * worldRotation : worldRotation);
}

Vector3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale : localScale; }

WorldPose Transform::worldPose() const {
  WorldPose pose{localPosition, localRotation, localScale};
  for (const Transform* t = parent_; t; t = t->parent_) {
    if (t->OnlyTranslates()) {
      pose.position = t->localPosition + pose.position;
      continue;
    }
    pose.position = t->localPosition + t->localRotation * (t->localScale * pose.position);
    pose.rotation = t->localRotation * pose.rotation;
    pose.lossyScale = t->localScale * pose.lossyScale;
  }
  return pose;
}

// Scale, then rotation, then translation of each transform up the chain: the same as
// the matrices' product, without building them.
Vector3 Transform::TransformPoint(Vector3 localPoint) const {
  for (const Transform* t = this; t; t = t->parent_) {
    localPoint = t->OnlyTranslates() ? t->localPosition + localPoint
                                     : t->localPosition + t->localRotation * (t->localScale * localPoint);
  }
  return localPoint;
}

// Undoes each transform of the chain from the root down: translation, then rotation,
// then scale, without building and inverting the chain's matrix. A scale of 0 on an
// axis has no inverse; that axis is left unscaled rather than made infinite.
Vector3 Transform::InverseTransformPoint(Vector3 worldPoint) const {
  Vector3 point = parent_ ? parent_->InverseTransformPoint(worldPoint) : worldPoint;
  if (OnlyTranslates()) return point - localPosition;
  point = glm::inverse(localRotation) * (point - localPosition);
  for (int axis = 0; axis < 3; ++axis) {
    if (localScale[axis] != 0) point[axis] /= localScale[axis];
  }
  return point;
}

Vector3 Transform::InverseTransformDirection(Vector3 worldDirection) const {
  return glm::inverse(rotation()) * worldDirection;
}

void Transform::Translate(Vector3 offset, Space space) {
  Vector3 worldOffset = space == Space::Self ? rotation() * offset : offset;
  SetPosition(position() + worldOffset);
}

void Transform::Rotate(Vector3 eulerDegrees, Space space) {
  Quaternion turn = Euler(eulerDegrees);
  if (space == Space::Self) {
    localRotation = glm::normalize(localRotation * turn);
  } else {
    SetRotation(turn * rotation());
  }
}

void Transform::LookAt(Vector3 target, Vector3 worldUp) {
  Vector3 direction = target - position();
  if (glm::length(direction) <= 1e-6f) return;
  SetRotation(LookRotation(direction, worldUp));
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == &ancestor) return true;
  }
  return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  if (newParent && newParent->IsChildOf(*this)) return;
  Vector3 worldPosition = position();
  Quaternion worldRotation = rotation();
  Vector3 worldScale = lossyScale();

  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  }
  parent_ = newParent;
  if (parent_) parent_->children_.push_back(this);

  if (worldPositionStays) {
    SetPosition(worldPosition);
    SetRotation(worldRotation);
    Vector3 parentScale = parent_ ? parent_->lossyScale() : Vector3(1);
    for (int i = 0; i < 3; ++i) {
      localScale[i] = parentScale[i] != 0 ? worldScale[i] / parentScale[i] : worldScale[i];
    }
  }
  gameObject_->world().OnParentChanged(*gameObject_);
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view segment = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (segment.empty()) continue;
    const Transform* next = nullptr;
    for (const Transform* child : current->children_) {
      if (child->gameObject().name == segment) {
        next = child;
        break;
      }
    }
    if (!next) return nullptr;
    current = next;
  }
  return const_cast<Transform*>(current);
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& siblings = parent_->children_;
  return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

}  // namespace nf
