/*
 * Setters store a local value and call MarkStale, which spreads down to descendants whose world
 * values are kept. The next read goes through World(), which climbs to the nearest transform that
 * is still fresh, composes back down and lists each recomputed child with its parent, so a later
 * mark can reach it. World-space setters convert into the parent's space and end in the local
 * setters. SetParent reads the world pose before it relinks the tree.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace nf {
namespace {

// The map that scales by `scale`, then turns by `rotation`.
glm::mat3 RotationScale(Quaternion rotation, Vector3 scale) {
  glm::mat3 map = glm::mat3_cast(rotation);
  // Scaling the columns, not the rows, applies the scale before the rotation.
  for (int axis = 0; axis < 3; ++axis) map[axis] *= scale[axis];
  return map;
}

}  // namespace

void Transform::SetLocalPosition(Vector3 position) {
  // An equal value returns before the mark, so the kept world values and their stamp stay valid
  // for readers that follow this transform.
  if (position == localPosition_) return;
  localPosition_ = position;
  MarkStale();
}

void Transform::SetLocalRotation(Quaternion rotation) {
  if (rotation == localRotation_) return;
  localRotation_ = rotation;
  MarkStale();
}

void Transform::SetLocalScale(Vector3 scale) {
  if (scale == localScale_) return;
  localScale_ = scale;
  MarkStale();
}

void Transform::MarkStale() const {
  if (stale_) return;
  stale_ = true;
  for (const Transform* child : freshChildren_) {
    // The flag must fall together with the list entry: left true, it would stop World() from
    // listing the child again, and later marks would miss it.
    child->listedFresh_ = false;
    child->MarkStale();
  }
  freshChildren_.clear();
}

void Transform::ForgetChild(Transform& child) {
  // `child` must be on the list, since erasing at end() is undefined.
  children_.erase(std::find(children_.begin(), children_.end(), &child));
  if (child.listedFresh_) {
    freshChildren_.erase(std::find(freshChildren_.begin(), freshChildren_.end(), &child));
    child.listedFresh_ = false;
  }
}

// Group objects and most scene roots only translate; composing them skips their
// rotation and scale, which would change nothing (a product by 1, a turn by the identity).
bool Transform::OnlyTranslates() const { return localRotation_ == IdentityRotation() && localScale_ == Vector3(1); }

// Scale, then rotation, then translation of each transform up the chain, composed
// from the parent's kept values: the same as the matrices' product.
const Transform::WorldValues& Transform::World() const {
  if (!stale_) return world_;
  if (!parent_) {
    world_ = {localPosition_, localRotation_, localScale_};
  } else {
    const WorldValues& above = parent_->World();
    if (OnlyTranslates()) {
      world_ = above;
    } else {
      const bool turns = localRotation_ != IdentityRotation();
      const Vector3 s = above.lossyScale;
      world_.rotation = turns ? above.rotation * localRotation_ : above.rotation;
      world_.lossyScale = s * localScale_;
      // Under a parent scale of (2, 1, 1) a turned child shears; under (2, 2, 2) it does not.
      // Shear is inherited by everything below.
      world_.sheared = above.sheared || (turns && (s.x != s.y || s.y != s.z));
      if (world_.sheared) {
        // `linear` is filled in only for sheared values, so an unsheared parent's map is built
        // here from its rotation and scale.
        const glm::mat3 aboveLinear = above.sheared ? above.linear : RotationScale(above.rotation, s);
        world_.linear = aboveLinear * RotationScale(localRotation_, localScale_);
      }
    }
    // With an unrotated parent at x = 10 and scale 2, a local x of 3 lands at 10 + 2 * 3 = 16.
    world_.position = above.position + above.Apply(localPosition_);
    // A child that was changed itself is stale but still listed; the flag keeps it from being
    // added twice.
    if (!listedFresh_) {
      listedFresh_ = true;
      parent_->freshChildren_.push_back(this);
    }
  }
  stale_ = false;
  // The count wraps to 1, not 0, because worldStamp() uses 0 for values not yet computed.
  computations_ = computations_ == UINT32_MAX ? 1 : computations_ + 1;
  return world_;
}

Matrix4 Transform::localToWorldMatrix() const {
  const WorldValues& world = World();
  Matrix4 matrix = world.sheared ? Matrix4(world.linear) : TRS(Vector3(0), world.rotation, world.lossyScale);
  matrix[3] = Vector4(world.position, 1);
  return matrix;
}

Matrix4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vector3 Transform::position() const { return World().position; }

void Transform::SetPosition(Vector3 worldPosition) {
  // The local position lives in the parent's space: under an unrotated parent at x = 10 with scale
  // 2, world x = 16 becomes (16 - 10) / 2 = 3.
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(worldPosition) : worldPosition);
}

Quaternion Transform::rotation() const { return World().rotation; }

void Transform::SetRotation(Quaternion worldRotation) {
  // Normalizing keeps rounding errors from building up over repeated turns.
  SetLocalRotation(glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * worldRotation : worldRotation));
}

Vector3 Transform::lossyScale() const { return World().lossyScale; }

WorldPose Transform::worldPose() const {
  const WorldValues& world = World();
  return {world.position, world.rotation, world.lossyScale};
}

Vector3 Transform::TransformPoint(Vector3 localPoint) const {
  const WorldValues& world = World();
  return world.position + world.Apply(localPoint);
}

// Undoes each transform of the chain from the root down: translation, then rotation,
// then scale, without building and inverting the chain's matrix. A scale of 0 on an
// axis has no inverse; that axis is left unscaled rather than made infinite. A chain
// that only translates (agents under a group, most props) takes the kept position off.
Vector3 Transform::InverseTransformPoint(Vector3 worldPoint) const {
  if (const WorldValues& world = World();
      !world.sheared && world.rotation == IdentityRotation() && world.lossyScale == Vector3(1)) {
    return worldPoint - world.position;
  }
  // The recursion first brings the point into the parent's space, so the steps below undo this
  // transform's local values alone.
  Vector3 point = parent_ ? parent_->InverseTransformPoint(worldPoint) : worldPoint;
  if (OnlyTranslates()) return point - localPosition_;
  point = glm::inverse(localRotation_) * (point - localPosition_);
  for (int axis = 0; axis < 3; ++axis) {
    if (localScale_[axis] != 0) point[axis] /= localScale_[axis];
  }
  return point;
}

Vector3 Transform::InverseTransformDirection(Vector3 worldDirection) const {
  return glm::inverse(rotation()) * worldDirection;
}

void Transform::Translate(Vector3 offset, Space space) {
  // The offset is turned but not scaled, so its length is in world units in both spaces.
  Vector3 worldOffset = space == Space::Self ? rotation() * offset : offset;
  SetPosition(position() + worldOffset);
}

void Transform::Rotate(Vector3 eulerDegrees, Space space) {
  Quaternion turn = Euler(eulerDegrees);
  // Multiplying on the right turns about the transform's own axes, on the left about the world's.
  if (space == Space::Self) {
    SetLocalRotation(glm::normalize(localRotation_ * turn));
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
  // IsChildOf counts the transform itself, so this refuses itself as well as its descendants;
  // either would close a loop in the parent chain.
  if (newParent && newParent->IsChildOf(*this)) return;
  // Read before relinking, while the old parent chain still defines them.
  Vector3 worldPosition = position();
  Quaternion worldRotation = rotation();
  Vector3 worldScale = lossyScale();

  if (parent_) parent_->ForgetChild(*this);
  parent_ = newParent;
  if (parent_) parent_->children_.push_back(this);
  // Needed even when the local values stay equal, because the setters below would then return
  // without marking.
  MarkStale();

  if (worldPositionStays) {
    SetPosition(worldPosition);
    SetRotation(worldRotation);
    Vector3 parentScale = parent_ ? parent_->lossyScale() : Vector3(1);
    Vector3 scale;
    // A world scale of 6 under a parent scale of 2 gives 3; under 0 the 6 is kept, avoiding a
    // division by zero.
    for (int i = 0; i < 3; ++i) scale[i] = parentScale[i] != 0 ? worldScale[i] / parentScale[i] : worldScale[i];
    SetLocalScale(scale);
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
    // Empty segments are skipped, so "Panel//OK" finds the same as "Panel/OK", and an empty path
    // returns this transform.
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
