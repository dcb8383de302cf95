// TransformMover: marks a component that moves its own object every frame — a
// navigation agent, a character's motor. Colliders on such an object count as moving,
// so their pairs with static colliders raise trigger and collision events. The mover
// calls MarkCollidersMoving when it is enabled; colliders enabled later see it.
#pragma once

namespace nf {

class GameObject;

class TransformMover {
 public:
  virtual ~TransformMover() = default;

 protected:
  TransformMover() = default;
  TransformMover(const TransformMover&) = default;
  TransformMover& operator=(const TransformMover&) = default;
  // Tells the colliders already on `object` that they move now.
  static void MarkCollidersMoving(GameObject& object);
};

}  // namespace nf
