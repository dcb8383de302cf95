#include "engine/physics/physics_system.h"

#include <cassert>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace nf {
namespace {

// Calls `hook` on every awake component of `object` while the object stays active.
// Disabled behaviours hear it too, so that one can switch itself on in response.
template <class Hook>
void ForEachListener(GameObject& object, Hook hook) {
  Ref<GameObject> alive(&object);
  const std::size_t count = object.components().size();
  for (std::size_t i = 0; i < count && i < object.components().size(); ++i) {
    if (!alive || !object.activeInHierarchy()) return;
    Component& component = *object.components()[i];
    if (component.isAwake()) hook(component);
  }
}

// The colliders of one object move together: a sensing trigger does not sense its own
// body, so their pairs raise nothing.
bool SameObject(const Collider& a, const Collider& b) { return &a.gameObject() == &b.gameObject(); }

}  // namespace

PhysicsSystem::PhysicsSystem(const PhysicsWorldSettings& settings) : world_(settings) {}

// ---- colliders ----

void PhysicsSystem::Create(Collider& collider) {
  sceneChanging_ = false;
  if (collider.isCreated()) return;
  ColliderDef def;
  collider.Describe(def, triangles_);
  def.pose = PoseOf(collider);
  Result<ColliderId> id = world_.CreateCollider(def);
  if (!id) {
    collider.log().Error("Collider on " + collider.gameObject().path() + ": " + id.message());
    return;
  }
  Collider::Runtime& runtime = collider.runtime_;
  runtime.system = this;
  runtime.id = *id;
  runtime.pose = def.pose;
  runtime.poseStamp = 0;
  runtime.velocity = Vector3(0);
  runtime.layer = def.layer;
  runtime.moving = def.moving;
  runtime.raisesCollisions = def.raisesCollisions;
  runtime.carriesBody = false;
  if (colliders_.size() <= id->index) colliders_.resize(id->index + 1);
  colliders_[id->index] = Ref<Collider>(&collider);
  if (Rigidbody* body = collider.GetComponent<Rigidbody>(); body && body->runtime_.system && !body->hasBody()) {
    Connect(*body);
  }
}

void PhysicsSystem::Remove(Collider& collider) {
  Collider::Runtime& runtime = collider.runtime_;
  if (runtime.id.IsNull()) return;
  ColliderId id = runtime.id;
  Rigidbody* rider = runtime.carriesBody ? collider.GetComponent<Rigidbody>() : nullptr;
  world_.RemoveCollider(id);
  runtime.id = {};
  runtime.system = nullptr;
  runtime.carriesBody = false;
  colliders_[id.index].reset();
  if (rider && rider->runtime_.carrier == &collider) {
    // The body went with its collider; another collider on the object may carry it.
    rider->runtime_.id = {};
    rider->runtime_.carrier.reset();
    Connect(*rider);
  }

  // Its pairs exit now, while it still exists: the other side hears it leave, and so
  // does its own object if that stays active (only the collider went).
  std::vector<ContactEvent> exits;
  world_.TakeEvents(exits);
  if (sceneChanging_) return;
  for (const ContactEvent& exit : exits) {
    if (exit.kind != ContactKind::Trigger) continue;
    Collider* other = Resolve(exit.a == id ? exit.b : exit.a);
    if (!other || SameObject(collider, *other)) continue;
    DeliverTrigger(ContactPhase::Exit, collider, *other);
    DeliverTrigger(ContactPhase::Exit, *other, collider);
  }
}

void PhysicsSystem::RefreshMoving(Collider& collider) {
  Collider::Runtime& runtime = collider.runtime_;
  bool moving = collider.IsMoving();
  if (runtime.id.IsNull() || runtime.moving == moving) return;
  world_.SetMoving(runtime.id, moving);
  runtime.moving = moving;
}

Collider* PhysicsSystem::Resolve(ColliderId id) const {
  if (id.index >= colliders_.size()) return nullptr;
  Collider* collider = colliders_[id.index].get();
  return collider && collider->runtime_.id == id ? collider : nullptr;
}

PhysicsPose PhysicsSystem::PoseOf(const Collider& collider) const {
  const WorldPose pose = collider.transform().worldPose();
  return PhysicsPose{pose.position, pose.rotation, pose.lossyScale};
}

// ---- rigid bodies ----

void PhysicsSystem::Register(Rigidbody& body) {
  Rigidbody::Runtime& runtime = body.runtime_;
  if (runtime.system) return;
  runtime.system = this;
  runtime.wrote = false;
  bodies_.emplace_back(&body);
  Connect(body);
}

void PhysicsSystem::Unregister(Rigidbody& body) {
  Disconnect(body);
  body.runtime_.system = nullptr;
  std::erase_if(bodies_, [&](const Ref<Rigidbody>& ref) { return !ref || ref.get() == &body; });
}

void PhysicsSystem::Connect(Rigidbody& body) {
  Rigidbody::Runtime& runtime = body.runtime_;
  if (!runtime.id.IsNull()) return;
  Collider* carrier = nullptr;
  for (Collider* collider : body.gameObject().GetComponents<Collider>()) {
    if (collider->isCreated()) {
      carrier = collider;
      break;
    }
  }
  if (!carrier) return;  // it gets one when a collider on its object is made
  Result<BodyId> id = world_.AddBody(carrier->runtime_.id, body.Definition());
  if (!id) {
    body.log().Error("Rigidbody on " + body.gameObject().path() + ": " + id.message());
    return;
  }
  runtime.id = *id;
  runtime.carrier = Ref<Collider>(carrier);
  runtime.kinematic = body.isKinematic;
  carrier->runtime_.carriesBody = true;
  if (!body.isKinematic && runtime.pendingVelocity != Vector3(0)) world_.SetVelocity(*id, runtime.pendingVelocity);
  runtime.pendingVelocity = Vector3(0);
}

void PhysicsSystem::Disconnect(Rigidbody& body) {
  Rigidbody::Runtime& runtime = body.runtime_;
  if (runtime.id.IsNull()) return;
  runtime.pendingVelocity = world_.Velocity(runtime.id);
  world_.RemoveBody(runtime.id);
  if (Collider* carrier = runtime.carrier.get()) {
    carrier->runtime_.carriesBody = false;
    carrier->runtime_.poseStamp = 0;  // read its pose at the next step, whatever moved it meanwhile
  }
  runtime.id = {};
  runtime.carrier.reset();
}

// ---- the fixed step ----

void PhysicsSystem::BeforeSceneChange(World&) { sceneChanging_ = true; }

// Right after a frame's pending load: the level's static colliders are rebalanced in the
// frame that loaded them, not in the first step after it.
void PhysicsSystem::ProcessInput(World&) {
  sceneChanging_ = false;
  world_.RebalanceTrees();
}

void PhysicsSystem::FixedStep(World& world) {
  sceneChanging_ = false;
  const float dt = world.time().fixedDeltaTime;
  FollowTransforms(dt);
  world_.Step(dt);
  WriteBodyPoses();
  // Callbacks may make and remove colliders, and so exits of their own, which Remove
  // takes and delivers at once: the step's events were taken first.
  world_.TakeEvents(events_);
  for (const ContactEvent& event : events_) Deliver(event);
}

void PhysicsSystem::FollowTransforms(float dt) {
  // Bodies: a kinematic one follows its transform, a dynamic one is moved only where
  // code moved its transform since the last step wrote it.
  for (const Ref<Rigidbody>& ref : bodies_) {
    Rigidbody* body = ref.get();
    if (!body || body->runtime_.id.IsNull()) continue;
    Rigidbody::Runtime& runtime = body->runtime_;
    if (body->isKinematic != runtime.kinematic) {
      world_.SetKinematic(runtime.id, body->isKinematic);
      runtime.kinematic = body->isKinematic;
      runtime.wrote = false;
    }
    Collider* carrier = runtime.carrier.get();
    assert(carrier && "a body's collider takes the body with it");
    carrier->runtime_.velocity = world_.Velocity(runtime.id);
    const Transform& transform = body->transform();
    if (!body->isKinematic && runtime.wrote && transform.position() == runtime.writtenPosition &&
        transform.rotation() == runtime.writtenRotation) {
      continue;
    }
    PhysicsPose pose = PoseOf(*carrier);
    world_.SetPose(carrier->runtime_.id, pose);
    carrier->runtime_.pose = pose;
  }

  // Every other collider follows its transform. Most stand still (walls, props): a
  // transform whose world values were not computed again since the last read is not
  // read, and a pose equal to the one last given is not handed to the physics world again.
  for (const Ref<Collider>& ref : colliders_) {
    Collider* collider = ref.get();
    if (!collider) continue;
    Collider::Runtime& runtime = collider->runtime_;
    if (int layer = collider->gameObject().layer; layer != runtime.layer && layer >= 0 && layer < kLayerCount) {
      world_.SetLayer(runtime.id, layer);
      runtime.layer = layer;
    }
    if (bool listens = collider->gameObject().hasCollisionListener(); listens != runtime.raisesCollisions) {
      world_.SetRaisesCollisions(runtime.id, listens);
      runtime.raisesCollisions = listens;
    }
    if (runtime.carriesBody) continue;
    const Transform& transform = collider->transform();
    if (runtime.poseStamp != 0 && transform.worldStamp() == runtime.poseStamp) {
      runtime.velocity = Vector3(0);
      continue;
    }
    PhysicsPose pose = PoseOf(*collider);
    runtime.poseStamp = transform.worldStamp();
    if (pose == runtime.pose) {
      runtime.velocity = Vector3(0);
      continue;
    }
    runtime.velocity = runtime.moving ? (pose.position - runtime.pose.position) / dt : Vector3(0);
    world_.SetPose(runtime.id, pose);
    runtime.pose = pose;
  }
}

void PhysicsSystem::WriteBodyPoses() {
  for (const Ref<Rigidbody>& ref : bodies_) {
    Rigidbody* body = ref.get();
    if (!body || body->runtime_.id.IsNull() || body->isKinematic) continue;
    Rigidbody::Runtime& runtime = body->runtime_;
    PhysicsPose pose = world_.BodyPose(runtime.id);
    Transform& transform = body->transform();
    transform.SetPosition(pose.position);
    if (!body->freezeRotation) transform.SetRotation(pose.rotation);
    // Read back: under a parent the transform may round the pose it was given.
    runtime.writtenPosition = transform.position();
    runtime.writtenRotation = transform.rotation();
    runtime.wrote = true;
  }
}

// ---- events ----

void PhysicsSystem::Deliver(const ContactEvent& event) {
  // A callback earlier in the list may have removed either side.
  Collider* a = Resolve(event.a);
  Collider* b = Resolve(event.b);
  if (!a || !b || SameObject(*a, *b)) return;
  if (event.kind == ContactKind::Trigger) {
    DeliverTrigger(event.phase, *a, *b);
    if (Resolve(event.b) == b && Resolve(event.a) == a) DeliverTrigger(event.phase, *b, *a);
  } else if (event.phase == ContactPhase::Enter) {
    DeliverCollision(*a, *b, event, true);
    if (Resolve(event.b) == b && Resolve(event.a) == a) DeliverCollision(*b, *a, event, false);
  }
}

void PhysicsSystem::DeliverTrigger(ContactPhase phase, Collider& receiver, Collider& other) {
  ForEachListener(receiver.gameObject(), [&](Component& component) {
    switch (phase) {
      case ContactPhase::Enter:
        component.OnTriggerEnter(other);
        break;
      case ContactPhase::Stay:
        component.OnTriggerStay(other);
        break;
      case ContactPhase::Exit:
        component.OnTriggerExit(other);
        break;
    }
  });
}

void PhysicsSystem::DeliverCollision(Collider& receiver, Collider& other, const ContactEvent& event,
                                     bool receiverIsA) {
  Collision collision;
  collision.collider = &other;
  collision.point = event.point;
  // The event's normal points from b toward a.
  collision.normal = receiverIsA ? event.normal : -event.normal;
  collision.relativeVelocity = other.runtime_.velocity - receiver.runtime_.velocity;
  ForEachListener(receiver.gameObject(), [&](Component& component) { component.OnCollisionEnter(collision); });
}

// ---- queries ----

std::optional<RaycastHit> PhysicsSystem::Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                                 LayerMask layerMask, QueryTriggers triggers) const {
  std::optional<RaycastHit> hit = world_.Raycast(origin, direction, maxDistance, layerMask, triggers);
  if (hit) {
    hit->collider = Resolve(hit->colliderId);
    assert(hit->collider && "every collider of the world stands for a component");
  }
  return hit;
}

std::size_t PhysicsSystem::RaycastNonAlloc(Vector3 origin, Vector3 direction, std::span<RaycastHit> results,
                                           float maxDistance, LayerMask layerMask, QueryTriggers triggers) const {
  std::size_t count = world_.RaycastAll(origin, direction, maxDistance, layerMask, triggers, results);
  for (std::size_t i = 0; i < count; ++i) {
    results[i].collider = Resolve(results[i].colliderId);
    assert(results[i].collider && "every collider of the world stands for a component");
  }
  return count;
}

}  // namespace nf
