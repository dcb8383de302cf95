#include "engine/physics/physics_world.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <btBulletDynamicsCommon.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <utility>

#include "engine/physics/contact_tracker.h"
#include "engine/physics/dbvt_rebuild.h"
#include "engine/physics/ray_shapes.h"

namespace nf {
namespace {

// Broadphase groups, one bit per kind of collider: static or moving, quiet (a solid
// whose pairs matter to nobody, see ColliderSlot::Quiet) or not. Statics pair only with
// moving things, so the level's boxes that stand on its floor never form a pair, and
// their bounds are never refreshed; two quiet colliders never pair, so a pack of enemies
// pressed together is turned away on the proxies' own bits, before its slots are read.
constexpr int kStaticQuietGroup = 1;
constexpr int kStaticGroup = 2;
constexpr int kMovingQuietGroup = 4;
constexpr int kMovingGroup = 8;

struct BroadphaseFilter {
  int group;
  int mask;
};

constexpr BroadphaseFilter FilterFor(bool moves, bool quiet) {
  if (!moves) return quiet ? BroadphaseFilter{kStaticQuietGroup, kMovingGroup}
                           : BroadphaseFilter{kStaticGroup, kMovingQuietGroup | kMovingGroup};
  return quiet ? BroadphaseFilter{kMovingQuietGroup, kStaticGroup | kMovingGroup}
               : BroadphaseFilter{kMovingGroup, kStaticQuietGroup | kStaticGroup | kMovingQuietGroup | kMovingGroup};
}

// A manifold point this close (or overlapping) counts as touching. Bullet keeps points
// up to its contact-breaking threshold, which grows with the shapes' size.
constexpr float kTouchTolerance = 0.01f;

// Rays longer than this are cut to it, so an "infinite" ray stays finite in Bullet.
constexpr float kMaxRayDistance = 1.0e5f;

// Bullet shapes get at least this size per dimension, so a zero scale stays a shape.
constexpr float kMinDimension = 1.0e-4f;

// A trigger volume's leaf in its tree is its bounds grown by this much: a volume that
// moves less than that since its leaf was placed leaves the tree as it is.
constexpr float kTriggerLeafMargin = 0.2f;

btVector3 ToBullet(Vector3 v) { return {v.x, v.y, v.z}; }
Vector3 FromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion ToBullet(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
Quaternion FromBullet(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }

std::string Format(Vector3 v) {
  char text[96];
  std::snprintf(text, sizeof text, "(%g, %g, %g)", v.x, v.y, v.z);
  return text;
}

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

Status Validate(const ColliderDef& def) {
  if (def.layer < 0 || def.layer >= kLayerCount) {
    return Status::Error("collider: layer " + std::to_string(def.layer) + " is outside 0-31");
  }
  switch (def.shape) {
    case ColliderShape::Box:
      if (!Finite(def.size) || def.size.x <= 0 || def.size.y <= 0 || def.size.z <= 0) {
        return Status::Error("collider: box size " + Format(def.size) + " m must be above 0 on every axis");
      }
      break;
    case ColliderShape::Sphere:
    case ColliderShape::Capsule:
      if (!(def.radius > 0) || !std::isfinite(def.radius)) {
        return Status::Error("collider: radius " + std::to_string(def.radius) + " m must be above 0");
      }
      if (def.shape == ColliderShape::Capsule && (!(def.height >= 0) || !std::isfinite(def.height))) {
        return Status::Error("collider: capsule height " + std::to_string(def.height) + " m must be 0 or more");
      }
      break;
    case ColliderShape::Mesh:
      if (def.meshVertices.empty() || def.meshIndices.empty() || def.meshIndices.size() % 3 != 0) {
        return Status::Error("collider: mesh needs vertices and a multiple of 3 indices, has " +
                             std::to_string(def.meshVertices.size()) + " vertices and " +
                             std::to_string(def.meshIndices.size()) + " indices");
      }
      for (std::size_t i = 0; i < def.meshIndices.size(); ++i) {
        if (def.meshIndices[i] >= def.meshVertices.size()) {
          return Status::Error("collider: mesh index " + std::to_string(i) + " is " +
                               std::to_string(def.meshIndices[i]) + ", past the last of " +
                               std::to_string(def.meshVertices.size()) + " vertices");
        }
      }
      break;
  }
  return Status::Ok();
}

// Shape dimensions after the transform's scale, in metres.
struct ScaledShape {
  Vector3 halfExtents{0};  // Box
  float radius = 0;        // Sphere, Capsule
  float halfSegment = 0;   // Capsule: half the distance between the cap centres
};

// One collider and, optionally, the rigid body it carries. Bullet objects live on the
// heap so that the slot table can grow without moving them.
struct ColliderSlot {
  std::uint32_t generation = 1;      // bumped when the collider is removed
  std::uint32_t bodyGeneration = 0;  // bumped whenever a body is added here
  bool alive = false;
  bool enabled = true;
  bool hasBody = false;

  ColliderShape shape = ColliderShape::Box;
  Vector3 size{1};
  float radius = 0;
  float height = 0;
  Vector3 center{0};
  int layer = 0;
  bool isTrigger = false;
  bool moving = false;
  bool raisesCollisions = true;
  std::uint64_t userValue = 0;
  PhysicsPose pose;
  ScaledShape scaled;
  RigidBodyDef body;

  std::vector<float> meshVertices;  // x, y, z per vertex; meshData points into these
  std::vector<int> meshIndices;
  std::unique_ptr<btTriangleIndexVertexArray> meshData;
  std::unique_ptr<btCollisionShape> bulletShape;
  std::unique_ptr<btCollisionObject> object;  // a btRigidBody when hasBody
  // A trigger volume's leaf in the trigger tree of `treeLayer` while it is in the
  // simulation; null for everything in Bullet's world.
  btDbvtNode* triggerLeaf = nullptr;
  int treeLayer = 0;
  bool listedMoving = false;  // on the world's movingSlots

  bool InWorld() const { return alive && enabled; }
  bool Moves() const { return moving || hasBody; }
  bool Dynamic() const { return hasBody && !body.kinematic; }
  // A solid collider whose pairs matter only to a listener or to the solver.
  bool Quiet() const { return !raisesCollisions && !isTrigger && !Dynamic(); }
  // A trigger volume: a convex trigger that carries no body, kept in a trigger tree.
  bool IsTriggerVolume() const { return isTrigger && shape != ColliderShape::Mesh && !hasBody; }
  // The Bullet rigid body, while the object is one (during a rebuild `hasBody` may
  // already say otherwise).
  btRigidBody* Body() const { return btRigidBody::upcast(object.get()); }
};

}  // namespace

struct PhysicsWorld::Impl {
  class RayQuery;
  // What the leaves of a tree hold: Bullet's broadphase proxies, or (in the trigger
  // trees) slot indices.
  enum class Leaves { Proxies, Slots };

  // Bullet's pair filter, which sees the broadphase groups: a pair forms only when
  // both groups and the layer matrix allow it, so layers that do not pair cost nothing
  // past the broadphase, and not between two quiet colliders (an agent's body against
  // the level's boxes or another agent), which would raise nothing and push nothing.
  struct PairFilter final : btOverlapFilterCallback {
    explicit PairFilter(const Impl& impl) : impl(impl) {}
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override {
      if ((proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask) == 0) return false;
      if ((proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask) == 0) return false;
      return impl.LayersCollide(impl.SlotOf(*proxy0).layer, impl.SlotOf(*proxy1).layer);
    }
    const Impl& impl;
  };

  // The dispatcher that knows its world, for the near callback.
  struct Dispatcher final : btCollisionDispatcher {
    Dispatcher(btCollisionConfiguration* configuration, Impl& impl)
        : btCollisionDispatcher(configuration), impl(impl) {}
    Impl& impl;
  };

  Impl() {
    layerMatrix.fill(kAllLayers);
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&pairFilter);
    dispatcher.setNearCallback(&Impl::NearCallback);
  }

  // Hands each leaf of a trigger tree that a box query meets to `visit`, by its slot.
  template <class Visit>
  struct LeavesInBox final : btDbvt::ICollide {
    explicit LeavesInBox(Visit visit) : visit(visit) {}
    using btDbvt::ICollide::Process;
    void Process(const btDbvtNode* leaf) override { visit(static_cast<std::uint32_t>(leaf->dataAsInt)); }
    Visit visit;
  };

  // Hands each pair of overlapping leaves of two trigger trees to `visit`, by their slots.
  template <class Visit>
  struct OverlappingLeaves final : btDbvt::ICollide {
    explicit OverlappingLeaves(Visit visit) : visit(visit) {}
    using btDbvt::ICollide::Process;
    void Process(const btDbvtNode* leaf0, const btDbvtNode* leaf1) override {
      visit(static_cast<std::uint32_t>(leaf0->dataAsInt), static_cast<std::uint32_t>(leaf1->dataAsInt));
    }
    Visit visit;
  };

  // Hands each broadphase proxy that a box query meets to `visit`, with its slot.
  template <class Visit>
  struct ProxiesInBox final : btBroadphaseAabbCallback {
    explicit ProxiesInBox(Visit visit) : visit(visit) {}
    bool process(const btBroadphaseProxy* proxy) override {
      visit(static_cast<std::uint32_t>(static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserIndex()));
      return true;
    }
    Visit visit;
  };

  // Whether a convex collider touches a triangle mesh, by the points Bullet's own
  // convex-against-mesh test finds.
  struct MeshTouch final : btCollisionWorld::ContactResultCallback {
    MeshTouch() { m_closestDistanceThreshold = kTouchTolerance; }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
      if (point.getDistance() <= kTouchTolerance) touching = true;
      return 0;
    }
    bool touching = false;
  };

  // Bullet fills a pool of 4,096 contact manifolds and as many pair algorithms up front,
  // 4 MiB touched before the first step. Past the pair filter above, missions form next
  // to none, so small pools do; once a pool is used up, Bullet takes more from the heap.
  static btDefaultCollisionConstructionInfo SmallPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
  }
  btDefaultCollisionConfiguration configuration{SmallPools()};
  Dispatcher dispatcher{&configuration, *this};
  btDbvtBroadphase broadphase;
  PairFilter pairFilter{*this};
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  // Trigger volumes, one tree per layer, outside Bullet's world. There, every volume
  // would be tested against everything whose bounds it overlaps (an enemy's sense
  // volume against every other enemy's volume and body, and the level) before the layer
  // matrix threw most pairs away; Bullet's world could not even tell a volume that its
  // owner moves from a static one. Here a tree meets only what its layer pairs with: the
  // awake colliders of Bullet's world on those layers, its moving volumes the rest of
  // them, and the trees of the layers it pairs with. Leaves hold their slot index.
  std::array<btDbvt, kLayerCount> triggerTrees;

  std::vector<ColliderSlot> slots;
  std::vector<std::uint32_t> freeSlots;
  // The slots in the simulation that move (or carry a body), by index: the only ones
  // that can start a trigger pair, so a step looks for pairs from these alone and not
  // from every wall of the level.
  std::vector<std::uint32_t> movingSlots;
  ContactTracker tracker;
  std::vector<TouchingPair> touching;  // scratch for Step, keeps its capacity
  // Trigger pairs that overlap at this step: the trigger volumes' pairs, found before
  // Bullet steps, and the other triggers', found while it dispatches its pairs.
  std::vector<TouchingPair> overlappingTriggers;
  // Row per layer: the layers it pairs with. Symmetric; every pair by default.
  std::array<LayerMask, kLayerCount> layerMatrix{};
  std::vector<ContactEvent> events;    // queued until TakeEvents
  // Scratch of ray queries (tree nodes still to visit, nearest on top); queries run on
  // the main thread only.
  mutable std::vector<std::pair<const btDbvtNode*, float>> rayStack;
  // Set when a static collider came, went or moved: Bullet grows and mends its
  // broadphase trees one change at a time, and they are rebalanced before the next
  // query or step (statics change when a level loads, rarely after).
  mutable bool treesStale = false;

  void RebalanceIfStale() const {
    if (!treesStale) return;
    for (btDbvt& tree : const_cast<btDbvtBroadphase&>(broadphase).m_sets) RebuildTopDown(tree);
    treesStale = false;
  }

  ~Impl() {
    // Bullet's world walks its registered objects when destroyed: unregister first.
    for (ColliderSlot& slot : slots) {
      if (slot.InWorld() && !slot.triggerLeaf) world.removeCollisionObject(slot.object.get());
    }
  }

  ColliderSlot* Find(ColliderId id) {
    if (id.index >= slots.size()) return nullptr;
    ColliderSlot& slot = slots[id.index];
    return slot.alive && slot.generation == id.generation ? &slot : nullptr;
  }
  const ColliderSlot* Find(ColliderId id) const { return const_cast<Impl*>(this)->Find(id); }
  ColliderSlot* Find(BodyId id) {
    if (id.index >= slots.size()) return nullptr;
    ColliderSlot& slot = slots[id.index];
    return slot.alive && slot.hasBody && slot.bodyGeneration == id.generation ? &slot : nullptr;
  }
  const ColliderSlot* Find(BodyId id) const { return const_cast<Impl*>(this)->Find(id); }

  // Find for calls that require a live id: a stale one is a programming mistake.
  template <class Id>
  ColliderSlot* Expect(Id id) {
    ColliderSlot* slot = Find(id);
    assert(slot && "stale physics id");
    return slot;
  }
  template <class Id>
  const ColliderSlot* Expect(Id id) const {
    const ColliderSlot* slot = Find(id);
    assert(slot && "stale physics id");
    return slot;
  }

  static ColliderId IdOf(const ColliderSlot& slot, std::uint32_t index) { return {index, slot.generation}; }
  const ColliderSlot& SlotOf(const btCollisionObject& object) const {
    return slots[static_cast<std::size_t>(object.getUserIndex())];
  }
  const ColliderSlot& SlotOf(const btBroadphaseProxy& proxy) const {
    return SlotOf(*static_cast<const btCollisionObject*>(proxy.m_clientObject));
  }
  bool LayersCollide(int layerA, int layerB) const { return (layerMatrix[layerA] & LayerBit(layerB)) != 0; }

  // Puts the colliders on `layers` through the pair filter again: their pairs that
  // the matrix no longer allows go, and those it now allows form at the next step.
  // Pairs that stay allowed are found again by that step, so they do not exit.
  // Trigger volumes need nothing: their pairs follow the matrix at every step.
  void Refilter(LayerMask layers) {
    for (ColliderSlot& slot : slots) {
      if (!slot.InWorld() || slot.triggerLeaf || (layers & LayerBit(slot.layer)) == 0) continue;
      RemoveFromWorld(slot);
      AddToWorld(slot);
    }
  }

  // Bullet's near phase for one broadphase pair. A trigger pair needs no contact
  // points: whether its two convex shapes overlap is all it reports, and one distance
  // query answers that without the contact algorithm and manifold Bullet would keep
  // for it. Pairs with a mesh, and solid pairs, go through Bullet's own path.
  static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& base, const btDispatcherInfo& info) {
    auto& dispatcher = static_cast<Dispatcher&>(base);
    const auto* object0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* object1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    const Impl& impl = dispatcher.impl;
    const ColliderSlot& slot0 = impl.SlotOf(*object0);
    const ColliderSlot& slot1 = impl.SlotOf(*object1);
    bool trigger = slot0.isTrigger || slot1.isTrigger;
    bool convex = slot0.shape != ColliderShape::Mesh && slot1.shape != ColliderShape::Mesh;
    if (!trigger || !convex) {
      btCollisionDispatcher::defaultNearCallback(pair, base, info);
      return;
    }
    if (!dispatcher.needsCollision(object0, object1)) return;
    if (!ConvexOverlap(*object0, *object1)) return;
    auto index0 = static_cast<std::uint32_t>(object0->getUserIndex());
    auto index1 = static_cast<std::uint32_t>(object1->getUserIndex());
    if (index0 > index1) std::swap(index0, index1);
    TouchingPair overlap;
    overlap.a = IdOf(impl.slots[index0], index0);
    overlap.b = IdOf(impl.slots[index1], index1);
    overlap.userA = impl.slots[index0].userValue;
    overlap.userB = impl.slots[index1].userValue;
    overlap.kind = ContactKind::Trigger;
    dispatcher.impl.overlappingTriggers.push_back(overlap);
  }

  // Whether two convex shapes touch, by the same tolerance as a manifold point. The
  // distance is between the shapes' cores; a sphere's radius and a capsule's are their
  // margins, so for them it is exact.
  static bool ConvexOverlap(const btCollisionObject& object0, const btCollisionObject& object1) {
    const auto* shape0 = static_cast<const btConvexShape*>(object0.getCollisionShape());
    const auto* shape1 = static_cast<const btConvexShape*>(object1.getCollisionShape());
    btGjkEpaSolver2::sResults results;
    btVector3 guess = object1.getWorldTransform().getOrigin() - object0.getWorldTransform().getOrigin();
    if (!btGjkEpaSolver2::Distance(shape0, object0.getWorldTransform(), shape1, object1.getWorldTransform(), guess,
                                   results)) {
      return true;  // the cores overlap
    }
    float gap = results.distance - shape0->getMargin() - shape1->getMargin();
    return gap <= kTouchTolerance;
  }
  std::uint32_t IndexOf(const ColliderSlot& slot) const {
    return static_cast<std::uint32_t>(&slot - slots.data());
  }

  static ScaledShape Scale(const ColliderSlot& slot) {
    Vector3 scale = glm::abs(slot.pose.scale);
    ScaledShape scaled;
    switch (slot.shape) {
      case ColliderShape::Box:
        scaled.halfExtents = glm::max(slot.size * scale * 0.5f, Vector3(kMinDimension));
        break;
      case ColliderShape::Sphere:
        scaled.radius = std::max(slot.radius * std::max({scale.x, scale.y, scale.z}), kMinDimension);
        break;
      case ColliderShape::Capsule:
        scaled.radius = std::max(slot.radius * std::max(scale.x, scale.z), kMinDimension);
        scaled.halfSegment = std::max(slot.height * scale.y * 0.5f - scaled.radius, 0.0f);
        break;
      case ColliderShape::Mesh:
        break;
    }
    return scaled;
  }

  // Makes the slot's Bullet shape for its current scale. A mesh keeps its shape and
  // rebuilds its tree for the new scale.
  static void BuildShape(ColliderSlot& slot) {
    slot.scaled = Scale(slot);
    switch (slot.shape) {
      case ColliderShape::Box:
        slot.bulletShape = std::make_unique<btBoxShape>(ToBullet(slot.scaled.halfExtents));
        break;
      case ColliderShape::Sphere:
        slot.bulletShape = std::make_unique<btSphereShape>(slot.scaled.radius);
        break;
      case ColliderShape::Capsule:
        slot.bulletShape = std::make_unique<btCapsuleShape>(slot.scaled.radius, slot.scaled.halfSegment * 2.0f);
        break;
      case ColliderShape::Mesh:
        if (slot.bulletShape) {
          slot.bulletShape->setLocalScaling(ToBullet(slot.pose.scale));
        } else {
          slot.meshData = std::make_unique<btTriangleIndexVertexArray>(
              static_cast<int>(slot.meshIndices.size() / 3), slot.meshIndices.data(),
              static_cast<int>(3 * sizeof(int)), static_cast<int>(slot.meshVertices.size() / 3),
              slot.meshVertices.data(), static_cast<int>(3 * sizeof(float)));
          slot.meshData->setScaling(ToBullet(slot.pose.scale));
          slot.bulletShape = std::make_unique<btBvhTriangleMeshShape>(slot.meshData.get(), true);
        }
        break;
    }
  }

  static btTransform WorldTransform(const ColliderSlot& slot) {
    const PhysicsPose& pose = slot.pose;
    Vector3 origin = pose.position + pose.rotation * (slot.center * pose.scale);
    return btTransform(ToBullet(pose.rotation), ToBullet(origin));
  }

  // (Re)creates the slot's Bullet object — a plain collision object, or a rigid body
  // when it has one — around its current shape and pose.
  void BuildObject(ColliderSlot& slot) {
    btTransform transform = WorldTransform(slot);
    if (slot.hasBody) {
      const RigidBodyDef& def = slot.body;
      bool dynamic = !def.kinematic;
      btScalar mass = dynamic ? def.mass : 0;
      btVector3 inertia(0, 0, 0);
      if (dynamic) slot.bulletShape->calculateLocalInertia(mass, inertia);
      btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, slot.bulletShape.get(), inertia);
      info.m_startWorldTransform = transform;
      info.m_linearDamping = def.linearDamping;
      info.m_angularDamping = def.angularDamping;
      auto body = std::make_unique<btRigidBody>(info);
      if (def.kinematic) {
        body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body->setActivationState(DISABLE_DEACTIVATION);
      }
      if (!def.useGravity) body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
      if (def.freezeRotation) body->setAngularFactor(0);
      slot.object = std::move(body);
    } else {
      slot.object = std::make_unique<btCollisionObject>();
      slot.object->setCollisionShape(slot.bulletShape.get());
      slot.object->setWorldTransform(transform);
      if (slot.moving) {
        // Kinematic in Bullet's terms: it wakes the bodies it touches and never sleeps.
        slot.object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
        slot.object->setActivationState(DISABLE_DEACTIVATION);
      } else {
        // A static collider sleeps: Bullet neither refreshes its bounds every step nor
        // tests it against sleeping bodies.
        slot.object->setActivationState(ISLAND_SLEEPING);
      }
    }
    if (slot.isTrigger) {
      slot.object->setCollisionFlags(slot.object->getCollisionFlags() |
                                     btCollisionObject::CF_NO_CONTACT_RESPONSE);
    }
    slot.object->setUserIndex(static_cast<int>(IndexOf(slot)));
  }

  // The collider's bounds at its pose, grown by `margin` on every side.
  static btDbvtVolume Bounds(const ColliderSlot& slot, float margin) {
    btVector3 min;
    btVector3 max;
    slot.object->getCollisionShape()->getAabb(slot.object->getWorldTransform(), min, max);
    return btDbvtVolume::FromMM(min - btVector3(margin, margin, margin), max + btVector3(margin, margin, margin));
  }

  // A trigger volume's leaf follows its pose once the volume has left the leaf.
  void MoveTriggerLeaf(ColliderSlot& slot) {
    btDbvtVolume bounds = Bounds(slot, 0);
    triggerTrees[static_cast<std::size_t>(slot.treeLayer)].update(slot.triggerLeaf, bounds, kTriggerLeafMargin);
  }

  void AddToWorld(ColliderSlot& slot) {
    if (slot.Moves()) ListMoving(slot);
    if (slot.IsTriggerVolume()) {
      slot.treeLayer = slot.layer;
      slot.triggerLeaf =
          triggerTrees[static_cast<std::size_t>(slot.layer)].insert(Bounds(slot, kTriggerLeafMargin), nullptr);
      slot.triggerLeaf->dataAsInt = static_cast<int>(IndexOf(slot));
      return;
    }
    if (!slot.Moves()) treesStale = true;
    const BroadphaseFilter filter = FilterFor(slot.Moves(), slot.Quiet());
    if (btRigidBody* body = slot.Body()) {
      world.addRigidBody(body, filter.group, filter.mask);
      if (!slot.body.useGravity) body->setGravity(btVector3(0, 0, 0));
    } else {
      world.addCollisionObject(slot.object.get(), filter.group, filter.mask);
    }
  }

  void RemoveFromWorld(ColliderSlot& slot) {
    if (slot.listedMoving) UnlistMoving(slot);
    if (slot.triggerLeaf) {
      triggerTrees[static_cast<std::size_t>(slot.treeLayer)].remove(slot.triggerLeaf);
      slot.triggerLeaf = nullptr;
      return;
    }
    if (!slot.Moves()) treesStale = true;
    world.removeCollisionObject(slot.object.get());
  }

  // In index order, as a walk over every slot would meet them.
  void ListMoving(ColliderSlot& slot) {
    assert(!slot.listedMoving);
    const std::uint32_t index = IndexOf(slot);
    movingSlots.insert(std::lower_bound(movingSlots.begin(), movingSlots.end(), index), index);
    slot.listedMoving = true;
  }

  void UnlistMoving(ColliderSlot& slot) {
    movingSlots.erase(std::lower_bound(movingSlots.begin(), movingSlots.end(), IndexOf(slot)));
    slot.listedMoving = false;
  }

  // Replaces the Bullet object after a change of body, kinematic flag or scale,
  // keeping its velocity. Pairs are found again by the next step, so nothing exits.
  void Rebuild(ColliderSlot& slot, bool newShape) {
    btVector3 linear(0, 0, 0);
    btVector3 angular(0, 0, 0);
    if (btRigidBody* body = slot.Body()) {
      linear = body->getLinearVelocity();
      angular = body->getAngularVelocity();
    }
    if (slot.InWorld()) RemoveFromWorld(slot);
    // The old shape and object die at the end, once nothing refers to them.
    std::unique_ptr<btCollisionShape> oldShape;
    if (newShape && slot.shape != ColliderShape::Mesh) oldShape = std::move(slot.bulletShape);
    std::unique_ptr<btCollisionObject> oldObject = std::move(slot.object);
    if (newShape) BuildShape(slot);
    BuildObject(slot);
    if (btRigidBody* body = slot.Body(); body && !slot.body.kinematic) {
      body->setLinearVelocity(linear);
      body->setAngularVelocity(angular);
    }
    if (slot.InWorld()) AddToWorld(slot);
  }

  // The nearest hit on one collider, no farther than `maxDistance`.
  std::optional<RaycastHit> RayTest(const ColliderSlot& slot, Vector3 origin, Vector3 direction,
                                    float maxDistance) const {
    const btTransform& transform = slot.object->getWorldTransform();
    float distance = 0;
    Vector3 normal(0);
    if (slot.shape == ColliderShape::Mesh) {
      btVector3 from = ToBullet(origin);
      btVector3 to = ToBullet(origin + direction * maxDistance);
      btCollisionWorld::ClosestRayResultCallback result(from, to);
      btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                      btTransform(btQuaternion::getIdentity(), to), slot.object.get(),
                                      slot.bulletShape.get(), transform, result);
      if (!result.hasHit()) return std::nullopt;
      distance = result.m_closestHitFraction * maxDistance;
      normal = Normalized(FromBullet(result.m_hitNormalWorld));
    } else {
      btTransform inverse = transform.inverse();
      Vector3 localOrigin = FromBullet(inverse * ToBullet(origin));
      Vector3 localDirection = FromBullet(inverse.getBasis() * ToBullet(direction));
      std::optional<LocalRayHit> hit;
      switch (slot.shape) {
        case ColliderShape::Box:
          hit = RayBox(localOrigin, localDirection, maxDistance, slot.scaled.halfExtents);
          break;
        case ColliderShape::Sphere:
          hit = RaySphere(localOrigin, localDirection, maxDistance, slot.scaled.radius);
          break;
        case ColliderShape::Capsule:
          hit = RayCapsule(localOrigin, localDirection, maxDistance, slot.scaled.radius, slot.scaled.halfSegment);
          break;
        case ColliderShape::Mesh:
          break;
      }
      if (!hit) return std::nullopt;
      distance = hit->distance;
      normal = FromBullet(transform.getBasis() * ToBullet(hit->normal));
    }
    RaycastHit result;
    result.point = origin + direction * distance;
    result.normal = normal;
    result.distance = distance;
    result.colliderId = IdOf(slot, IndexOf(slot));
    result.userValue = slot.userValue;
    return result;
  }

  // The layers whose trigger trees hold volumes.
  LayerMask TriggerTreeLayers() const {
    LayerMask layers = 0;
    for (int layer = 0; layer < kLayerCount; ++layer) {
      if (triggerTrees[static_cast<std::size_t>(layer)].m_root) layers |= LayerBit(layer);
    }
    return layers;
  }

  // A trigger volume (`volume`) and another collider whose bounds met: a touching pair
  // when their shapes touch.
  void TestTriggerPair(std::uint32_t volume, std::uint32_t other) {
    const ColliderSlot& a = slots[volume];
    const ColliderSlot& b = slots[other];
    bool touching = false;
    if (b.shape == ColliderShape::Mesh) {
      MeshTouch touch;
      world.contactPairTest(a.object.get(), b.object.get(), touch);
      touching = touch.touching;
    } else {
      touching = ConvexOverlap(*a.object, *b.object);
    }
    if (!touching) return;
    std::uint32_t index0 = std::min(volume, other);
    std::uint32_t index1 = std::max(volume, other);
    TouchingPair overlap;
    overlap.a = IdOf(slots[index0], index0);
    overlap.b = IdOf(slots[index1], index1);
    overlap.userA = slots[index0].userValue;
    overlap.userB = slots[index1].userValue;
    overlap.kind = ContactKind::Trigger;
    overlappingTriggers.push_back(overlap);
  }

  // The touching pairs of the trigger volumes, at the poses Bullet's own pairs are
  // found at (the step's start). As in Bullet's world, a pair needs a side that moves
  // and a side that is awake; the only colliders that move and sleep are dynamic
  // bodies at rest, and a volume is awake exactly when it moves.
  void FindTriggerVolumePairs() {
    LayerMask trees = TriggerTreeLayers();
    if (trees == 0) return;
    for (int layer = 0; layer < kLayerCount; ++layer) {
      if (trees & LayerBit(layer)) triggerTrees[static_cast<std::size_t>(layer)].optimizeIncremental(1);
    }
    for (std::uint32_t index : movingSlots) {
      const ColliderSlot& slot = slots[index];
      if (slot.triggerLeaf) {
        // A moving volume against what sleeps in Bullet's world on the layers it pairs
        // with (what is awake there finds the volume itself, below).
        btDbvtVolume bounds = Bounds(slot, kTouchTolerance);
        ProxiesInBox sleeping([&](std::uint32_t other) {
          const ColliderSlot& candidate = slots[other];
          if (candidate.object->isActive() || !LayersCollide(slot.layer, candidate.layer)) return;
          TestTriggerPair(index, other);
        });
        broadphase.aabbTest(bounds.Mins(), bounds.Maxs(), sleeping);
        continue;
      }
      LayerMask paired = layerMatrix[static_cast<std::size_t>(slot.layer)] & trees;
      if (paired == 0 || !slot.object->isActive()) continue;
      // An awake collider of Bullet's world against the volumes its layer pairs with.
      btDbvtVolume bounds = Bounds(slot, kTouchTolerance);
      LeavesInBox volumes([&](std::uint32_t volume) { TestTriggerPair(volume, index); });
      for (int layer = 0; layer < kLayerCount; ++layer) {
        if (paired & LayerBit(layer)) {
          const btDbvt& tree = triggerTrees[static_cast<std::size_t>(layer)];
          tree.collideTV(tree.m_root, bounds, volumes);
        }
      }
    }
    // Volumes against volumes, tree against tree for each pair of layers that pair.
    OverlappingLeaves pairs([&](std::uint32_t volume0, std::uint32_t volume1) {
      if (slots[volume0].moving || slots[volume1].moving) TestTriggerPair(volume0, volume1);
    });
    for (int layer0 = 0; layer0 < kLayerCount; ++layer0) {
      if ((trees & LayerBit(layer0)) == 0) continue;
      for (int layer1 = layer0; layer1 < kLayerCount; ++layer1) {
        if ((trees & LayerBit(layer1)) == 0 || !LayersCollide(layer0, layer1)) continue;
        btDbvt& tree = triggerTrees[static_cast<std::size_t>(layer0)];
        tree.collideTTpersistentStack(tree.m_root, triggerTrees[static_cast<std::size_t>(layer1)].m_root, pairs);
      }
    }
  }

  // Bullet keeps a pair's contact points from step to step for the solver. A pair
  // without contact response (a trigger, or a moving collider against a static) is
  // never pushed apart, and a point kept from an earlier step can outlive the overlap
  // when one side passes through the other: such pairs start each step without points.
  void ForgetUnresolvedContacts() {
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
      btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
      if (!dispatcher.needsResponse(manifold->getBody0(), manifold->getBody1())) manifold->clearManifold();
    }
  }

  // This step's touching pairs: the overlapping trigger pairs, and the pairs with a
  // touching point in Bullet's contact manifolds.
  void CollectTouching() {
    touching.swap(overlappingTriggers);
    overlappingTriggers.clear();
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
      const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
      int deepest = -1;
      for (int p = 0; p < manifold->getNumContacts(); ++p) {
        float distance = manifold->getContactPoint(p).getDistance();
        if (distance <= kTouchTolerance &&
            (deepest < 0 || distance < manifold->getContactPoint(deepest).getDistance())) {
          deepest = p;
        }
      }
      if (deepest < 0) continue;
      const btManifoldPoint& point = manifold->getContactPoint(deepest);
      auto index0 = static_cast<std::uint32_t>(manifold->getBody0()->getUserIndex());
      auto index1 = static_cast<std::uint32_t>(manifold->getBody1()->getUserIndex());
      Vector3 normal = FromBullet(point.m_normalWorldOnB);  // from body 1 toward body 0
      if (index0 > index1) {
        std::swap(index0, index1);
        normal = -normal;
      }
      const ColliderSlot& a = slots[index0];
      const ColliderSlot& b = slots[index1];
      TouchingPair pair;
      pair.a = IdOf(a, index0);
      pair.b = IdOf(b, index1);
      pair.userA = a.userValue;
      pair.userB = b.userValue;
      pair.kind = a.isTrigger || b.isTrigger ? ContactKind::Trigger : ContactKind::Collision;
      pair.point = (FromBullet(point.getPositionWorldOnA()) + FromBullet(point.getPositionWorldOnB())) * 0.5f;
      pair.normal = normal;
      touching.push_back(pair);
    }
  }
};

// One ray query. Bullet's own broadphase ray test visits every collider whose bounds
// the ray crosses over its whole length; this walks the broadphase's trees nearest
// first instead and prunes every branch beyond the farthest hit still wanted, so a
// ray that hits the box in front of it costs a few tree nodes however long it is.
class PhysicsWorld::Impl::RayQuery {
 public:
  RayQuery(const Impl& impl, Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask,
           QueryTriggers triggers, std::span<RaycastHit> hits)
      : impl_(impl), origin_(origin), direction_(direction), cutoff_(maxDistance), mask_(mask),
        triggers_(triggers), hits_(hits) {
    // Finite however small the component, so that a slab distance is never 0 times
    // infinity: no comparison below meets a NaN, and the order they are made in is free.
    for (int axis = 0; axis < 3; ++axis) {
      const float inverse = 1 / direction[axis];
      inverse_[axis] = direction[axis] == 0     ? BT_LARGE_FLOAT
                       : std::isfinite(inverse) ? inverse
                                                : std::copysign(BT_LARGE_FLOAT, direction[axis]);
    }
#if defined(__SSE2__)
    origin4_ = _mm_setr_ps(origin.x, origin.y, origin.z, 0);
    inverse4_ = _mm_setr_ps(inverse_.x, inverse_.y, inverse_.z, 0);
#endif
  }

  void Walk(const btDbvt& tree, Leaves leaves, std::vector<std::pair<const btDbvtNode*, float>>& stack) {
    stack.clear();
    if (!tree.m_root) return;
    if (float enter = Enter(tree.m_root->volume); enter <= cutoff_) stack.emplace_back(tree.m_root, enter);
    while (!stack.empty()) {
      auto [node, enter] = stack.back();
      stack.pop_back();
      // Down the nearer child at once, the farther one kept for later.
      while (enter <= cutoff_) {  // else a nearer hit was found meanwhile
        if (node->isleaf()) {
          Visit(leaves == Leaves::Slots ? impl_.slots[static_cast<std::size_t>(node->dataAsInt)]
                                        : impl_.SlotOf(*static_cast<const btBroadphaseProxy*>(node->data)));
          break;
        }
        auto [near, far] = EnterChildren(*node);
        const btDbvtNode* nearNode = node->childs[0];
        const btDbvtNode* farNode = node->childs[1];
        if (far < near) {
          std::swap(near, far);
          std::swap(nearNode, farNode);
        }
        if (far <= cutoff_) stack.emplace_back(farNode, far);
        node = nearNode;
        enter = near;
      }
    }
  }

  std::size_t count() const { return count_; }

 private:
  // Where the ray enters the box (0 when it starts inside); infinity when it misses.
  float Enter(const btDbvtVolume& box) const {
    float enter = 0;
    float exit = cutoff_;
    // Branch-free: which slab side comes first depends on the ray, not on the box.
    for (int axis = 0; axis < 3; ++axis) {
      float t0 = (box.Mins()[axis] - origin_[axis]) * inverse_[axis];
      float t1 = (box.Maxs()[axis] - origin_[axis]) * inverse_[axis];
      enter = std::max(enter, std::min(t0, t1));
      exit = std::min(exit, std::max(t0, t1));
    }
    return enter <= exit ? enter : std::numeric_limits<float>::infinity();
  }

  // Enter for both children of a node. With SSE the two boxes go at once, an axis a
  // lane: lane 3 stands for the ray's own span, from 0 to no limit.
  std::pair<float, float> EnterChildren(const btDbvtNode& node) const {
#if defined(__SSE2__)
    const __m128 axes = _mm_castsi128_ps(_mm_setr_epi32(-1, -1, -1, 0));
    const __m128 unlimited = _mm_setr_ps(0, 0, 0, std::numeric_limits<float>::infinity());
    auto slabs = [&](const btDbvtVolume& box, __m128& enters, __m128& exits) {
      const __m128 t0 = _mm_mul_ps(_mm_sub_ps(_mm_loadu_ps(box.Mins()), origin4_), inverse4_);
      const __m128 t1 = _mm_mul_ps(_mm_sub_ps(_mm_loadu_ps(box.Maxs()), origin4_), inverse4_);
      enters = _mm_and_ps(_mm_min_ps(t0, t1), axes);
      exits = _mm_or_ps(_mm_and_ps(_mm_max_ps(t0, t1), axes), unlimited);
    };
    __m128 entersA, exitsA, entersB, exitsB;
    slabs(node.childs[0]->volume, entersA, exitsA);
    slabs(node.childs[1]->volume, entersB, exitsB);
    // Interleaved, then folded twice: lane 0 holds the first child's, lane 1 the second's.
    __m128 enter = _mm_max_ps(_mm_unpacklo_ps(entersA, entersB), _mm_unpackhi_ps(entersA, entersB));
    enter = _mm_max_ps(enter, _mm_movehl_ps(enter, enter));
    __m128 exit = _mm_min_ps(_mm_unpacklo_ps(exitsA, exitsB), _mm_unpackhi_ps(exitsA, exitsB));
    exit = _mm_min_ps(_mm_min_ps(exit, _mm_movehl_ps(exit, exit)), _mm_set1_ps(cutoff_));
    const __m128 missed = _mm_cmpgt_ps(enter, exit);
    enter = _mm_or_ps(_mm_andnot_ps(missed, enter),
                      _mm_and_ps(missed, _mm_set1_ps(std::numeric_limits<float>::infinity())));
    alignas(16) float lanes[4];
    _mm_store_ps(lanes, enter);
    return {lanes[0], lanes[1]};
#else
    return {Enter(node.childs[0]->volume), Enter(node.childs[1]->volume)};
#endif
  }

  void Visit(const ColliderSlot& slot) {
    if ((mask_ & LayerBit(slot.layer)) == 0) return;
    if (slot.isTrigger && triggers_ == QueryTriggers::Ignore) return;
    if (std::optional<RaycastHit> hit = impl_.RayTest(slot, origin_, direction_, cutoff_)) Insert(*hit);
  }

  void Insert(const RaycastHit& hit) {
    std::size_t capacity = hits_.size();
    if (count_ == capacity && hit.distance >= hits_[count_ - 1].distance) return;
    std::size_t slot = count_ < capacity ? count_++ : capacity - 1;
    while (slot > 0 && hits_[slot - 1].distance > hit.distance) {
      hits_[slot] = hits_[slot - 1];
      --slot;
    }
    hits_[slot] = hit;
    // With the buffer full, nothing beyond its farthest hit can get in.
    if (count_ == capacity) cutoff_ = hits_[count_ - 1].distance;
  }

  const Impl& impl_;
  Vector3 origin_;
  Vector3 direction_;
  Vector3 inverse_;
#if defined(__SSE2__)
  __m128 origin4_;
  __m128 inverse4_;
#endif
  float cutoff_;
  LayerMask mask_;
  QueryTriggers triggers_;
  std::span<RaycastHit> hits_;
  std::size_t count_ = 0;
};

PhysicsWorld::PhysicsWorld(const PhysicsWorldSettings& settings) : impl_(std::make_unique<Impl>()) {
  impl_->world.setGravity(ToBullet(settings.gravity));
  // Bounds are refreshed by SetPose and for awake bodies, never for every static.
  impl_->world.setForceUpdateAllAabbs(false);
  // Pairs are looked for once per step, tree against tree, and each pair once: not
  // on every move of a collider, from both of its sides.
  impl_->broadphase.m_deferedcollide = true;
}

PhysicsWorld::~PhysicsWorld() = default;

Result<ColliderId> PhysicsWorld::CreateCollider(const ColliderDef& def) {
  if (Status valid = Validate(def); !valid) return valid;
  std::uint32_t index;
  if (impl_->freeSlots.empty()) {
    index = static_cast<std::uint32_t>(impl_->slots.size());
    impl_->slots.emplace_back();
  } else {
    index = impl_->freeSlots.back();
    impl_->freeSlots.pop_back();
  }
  ColliderSlot& slot = impl_->slots[index];
  slot.alive = true;
  slot.enabled = true;
  slot.hasBody = false;
  slot.shape = def.shape;
  slot.size = def.size;
  slot.radius = def.radius;
  slot.height = def.height;
  slot.center = def.center;
  slot.layer = def.layer;
  slot.isTrigger = def.isTrigger;
  slot.moving = def.moving;
  slot.raisesCollisions = def.raisesCollisions;
  slot.userValue = def.userValue;
  slot.pose = def.pose;
  if (def.shape == ColliderShape::Mesh) {
    slot.meshVertices.clear();
    for (Vector3 v : def.meshVertices) slot.meshVertices.insert(slot.meshVertices.end(), {v.x, v.y, v.z});
    slot.meshIndices.assign(def.meshIndices.begin(), def.meshIndices.end());
  }
  Impl::BuildShape(slot);
  impl_->BuildObject(slot);
  impl_->AddToWorld(slot);
  return Impl::IdOf(slot, index);
}

void PhysicsWorld::RemoveCollider(ColliderId id) {
  ColliderSlot* slot = impl_->Expect(id);
  if (!slot) return;
  if (slot->InWorld()) impl_->RemoveFromWorld(*slot);
  impl_->tracker.Drop(id, impl_->events);
  slot->object.reset();
  slot->bulletShape.reset();
  slot->meshData.reset();
  slot->meshVertices = {};
  slot->meshIndices = {};
  slot->alive = false;
  slot->hasBody = false;
  slot->generation = slot->generation == UINT32_MAX ? 1 : slot->generation + 1;
  impl_->freeSlots.push_back(id.index);
}

bool PhysicsWorld::IsValid(ColliderId id) const { return impl_->Find(id) != nullptr; }

void PhysicsWorld::SetPose(ColliderId id, const PhysicsPose& pose) {
  ColliderSlot* slot = impl_->Expect(id);
  if (!slot) return;
  // A dynamic body has moved on from the pose last set, so setting that pose again
  // still teleports it.
  bool dynamic = slot->hasBody && !slot->body.kinematic;
  if (!dynamic && slot->pose == pose) return;
  bool rescaled = slot->pose.scale != pose.scale;
  slot->pose = pose;
  if (rescaled) impl_->Rebuild(*slot, true);
  btTransform transform = Impl::WorldTransform(*slot);
  slot->object->setWorldTransform(transform);
  if (btRigidBody* body = slot->Body(); body && !slot->body.kinematic) {
    body->setInterpolationWorldTransform(transform);
    body->activate(true);
  }
  if (slot->triggerLeaf) {
    impl_->MoveTriggerLeaf(*slot);
  } else if (slot->InWorld()) {
    impl_->world.updateSingleAabb(slot->object.get());
  }
  if (!slot->Moves() && !slot->IsTriggerVolume()) impl_->treesStale = true;
}

void PhysicsWorld::SetEnabled(ColliderId id, bool enabled) {
  ColliderSlot* slot = impl_->Expect(id);
  if (!slot || slot->enabled == enabled) return;
  if (enabled) {
    slot->enabled = true;
    impl_->AddToWorld(*slot);
  } else {
    impl_->RemoveFromWorld(*slot);
    slot->enabled = false;
    impl_->tracker.Drop(id, impl_->events);
  }
}

bool PhysicsWorld::IsEnabled(ColliderId id) const {
  const ColliderSlot* slot = impl_->Expect(id);
  return slot && slot->enabled;
}

void PhysicsWorld::SetLayer(ColliderId id, int layer) {
  assert(layer >= 0 && layer < kLayerCount);
  ColliderSlot* slot = impl_->Expect(id);
  if (!slot || layer < 0 || layer >= kLayerCount || slot->layer == layer) return;
  bool samePairs = impl_->layerMatrix[slot->layer] == impl_->layerMatrix[layer];
  slot->layer = layer;
  // A trigger volume moves to the tree of its new layer.
  if ((!samePairs || slot->triggerLeaf) && slot->InWorld()) {
    impl_->RemoveFromWorld(*slot);
    impl_->AddToWorld(*slot);
  }
}

void PhysicsWorld::SetLayerCollision(int layerA, int layerB, bool collide) {
  assert(layerA >= 0 && layerA < kLayerCount && layerB >= 0 && layerB < kLayerCount);
  if (layerA < 0 || layerA >= kLayerCount || layerB < 0 || layerB >= kLayerCount) return;
  if (impl_->LayersCollide(layerA, layerB) == collide) return;
  if (collide) {
    impl_->layerMatrix[layerA] |= LayerBit(layerB);
    impl_->layerMatrix[layerB] |= LayerBit(layerA);
  } else {
    impl_->layerMatrix[layerA] &= ~LayerBit(layerB);
    impl_->layerMatrix[layerB] &= ~LayerBit(layerA);
  }
  impl_->Refilter(LayerBit(layerA) | LayerBit(layerB));
}

void PhysicsWorld::SetLayerCollisionMask(int layer, LayerMask collidesWith) {
  assert(layer >= 0 && layer < kLayerCount);
  if (layer < 0 || layer >= kLayerCount) return;
  LayerMask changed = impl_->layerMatrix[layer] ^ collidesWith;
  if (changed == 0) return;
  for (int other = 0; other < kLayerCount; ++other) {
    if ((changed & LayerBit(other)) == 0) continue;
    bool collide = (collidesWith & LayerBit(other)) != 0;
    if (collide) {
      impl_->layerMatrix[layer] |= LayerBit(other);
      impl_->layerMatrix[other] |= LayerBit(layer);
    } else {
      impl_->layerMatrix[layer] &= ~LayerBit(other);
      impl_->layerMatrix[other] &= ~LayerBit(layer);
    }
  }
  impl_->Refilter(changed | LayerBit(layer));
}

bool PhysicsWorld::LayersCollide(int layerA, int layerB) const {
  assert(layerA >= 0 && layerA < kLayerCount && layerB >= 0 && layerB < kLayerCount);
  if (layerA < 0 || layerA >= kLayerCount || layerB < 0 || layerB >= kLayerCount) return false;
  return impl_->LayersCollide(layerA, layerB);
}

LayerMask PhysicsWorld::LayerCollisionMask(int layer) const {
  assert(layer >= 0 && layer < kLayerCount);
  if (layer < 0 || layer >= kLayerCount) return 0;
  return impl_->layerMatrix[layer];
}

void PhysicsWorld::SetMoving(ColliderId id, bool moving) {
  ColliderSlot* slot = impl_->Expect(id);
  if (!slot || slot->moving == moving) return;
  // Its broadphase group and Bullet flags follow from the flag: rebuild the object. It
  // leaves or joins the static tree either way.
  impl_->treesStale = true;
  slot->moving = moving;
  impl_->Rebuild(*slot, false);
}

void PhysicsWorld::SetRaisesCollisions(ColliderId id, bool raises) {
  ColliderSlot* slot = impl_->Expect(id);
  if (!slot || slot->raisesCollisions == raises) return;
  slot->raisesCollisions = raises;
  // Its pairs are filtered again as it rejoins.
  if (slot->InWorld() && !slot->triggerLeaf) {
    impl_->RemoveFromWorld(*slot);
    impl_->AddToWorld(*slot);
  }
}

std::uint64_t PhysicsWorld::UserValue(ColliderId id) const {
  const ColliderSlot* slot = impl_->Expect(id);
  return slot ? slot->userValue : 0;
}

Result<BodyId> PhysicsWorld::AddBody(ColliderId collider, const RigidBodyDef& def) {
  ColliderSlot* slot = impl_->Expect(collider);
  if (!slot) return Result<BodyId>::Error("rigid body: its collider no longer exists");
  if (slot->hasBody) return Result<BodyId>::Error("rigid body: the collider already has one");
  if (!def.kinematic && !(def.mass > 0 && std::isfinite(def.mass))) {
    return Result<BodyId>::Error("rigid body: mass " + std::to_string(def.mass) +
                                 " kg must be above 0 unless it is kinematic");
  }
  if (!def.kinematic && slot->shape == ColliderShape::Mesh) {
    return Result<BodyId>::Error("rigid body: a mesh collider can only carry a kinematic body");
  }
  slot->body = def;
  slot->hasBody = true;
  slot->bodyGeneration = slot->bodyGeneration == UINT32_MAX ? 1 : slot->bodyGeneration + 1;
  impl_->Rebuild(*slot, false);
  return BodyId{collider.index, slot->bodyGeneration};
}

void PhysicsWorld::RemoveBody(BodyId id) {
  ColliderSlot* slot = impl_->Expect(id);
  if (!slot) return;
  slot->hasBody = false;
  impl_->Rebuild(*slot, false);
}

bool PhysicsWorld::IsValid(BodyId id) const { return impl_->Find(id) != nullptr; }

BodyId PhysicsWorld::BodyOf(ColliderId id) const {
  const ColliderSlot* slot = impl_->Expect(id);
  if (!slot || !slot->hasBody) return {};
  return {id.index, slot->bodyGeneration};
}

void PhysicsWorld::AddForce(BodyId id, Vector3 force, ForceMode mode) {
  ColliderSlot* slot = impl_->Expect(id);
  if (!slot || slot->body.kinematic) return;
  btRigidBody* body = slot->Body();
  body->activate(true);
  if (mode == ForceMode::Force) {
    body->applyCentralForce(ToBullet(force));
  } else {
    body->applyCentralImpulse(ToBullet(force));
  }
}

Vector3 PhysicsWorld::Velocity(BodyId id) const {
  const ColliderSlot* slot = impl_->Expect(id);
  return slot ? FromBullet(slot->Body()->getLinearVelocity()) : Vector3(0);
}

void PhysicsWorld::SetVelocity(BodyId id, Vector3 velocity) {
  ColliderSlot* slot = impl_->Expect(id);
  if (!slot || slot->body.kinematic) return;
  slot->Body()->activate(true);
  slot->Body()->setLinearVelocity(ToBullet(velocity));
}

void PhysicsWorld::SetKinematic(BodyId id, bool kinematic) {
  ColliderSlot* slot = impl_->Expect(id);
  if (!slot || slot->body.kinematic == kinematic) return;
  // A dynamic mesh body was refused by AddBody; turning one dynamic later is as wrong.
  assert(kinematic || slot->shape != ColliderShape::Mesh);
  if (!kinematic && slot->shape == ColliderShape::Mesh) return;
  slot->body.kinematic = kinematic;
  impl_->Rebuild(*slot, false);
}

PhysicsPose PhysicsWorld::BodyPose(BodyId id) const {
  const ColliderSlot* slot = impl_->Expect(id);
  if (!slot) return {};
  const btTransform& transform = slot->object->getWorldTransform();
  PhysicsPose pose;
  pose.rotation = FromBullet(transform.getRotation());
  pose.scale = slot->pose.scale;
  pose.position = FromBullet(transform.getOrigin()) - pose.rotation * (slot->center * pose.scale);
  return pose;
}

std::optional<RaycastHit> PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                                LayerMask mask, QueryTriggers triggers) const {
  RaycastHit hit;
  if (RaycastAll(origin, direction, maxDistance, mask, triggers, std::span(&hit, 1)) == 0) return std::nullopt;
  return hit;
}

std::size_t PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask,
                                     QueryTriggers triggers, std::span<RaycastHit> hits) const {
  float length = Magnitude(direction);
  if (hits.empty() || !(length > 0) || !(maxDistance > 0) || !Finite(origin)) return 0;
  direction /= length;
  maxDistance = std::min(maxDistance, kMaxRayDistance);
  impl_->RebalanceIfStale();
  Impl::RayQuery query(*impl_, origin, direction, maxDistance, mask, triggers, hits);
  // The broadphase keeps two trees: moving proxies, and those that have stayed
  // put. The level's statics are walked first: the nearest wall they give a ray
  // prunes its walk through the moving tree, where agents off its layer would
  // otherwise be visited all along its length.
  query.Walk(impl_->broadphase.m_sets[btDbvtBroadphase::FIXED_SET], Impl::Leaves::Proxies, impl_->rayStack);
  query.Walk(impl_->broadphase.m_sets[btDbvtBroadphase::DYNAMIC_SET], Impl::Leaves::Proxies, impl_->rayStack);
  if (triggers == QueryTriggers::Collide) {
    for (int layer = 0; layer < kLayerCount; ++layer) {
      if (mask & LayerBit(layer)) {
        query.Walk(impl_->triggerTrees[static_cast<std::size_t>(layer)], Impl::Leaves::Slots, impl_->rayStack);
      }
    }
  }
  return query.count();
}

void PhysicsWorld::RebalanceTrees() { impl_->RebalanceIfStale(); }

void PhysicsWorld::Step(float dt) {
  assert(dt > 0);
  if (!(dt > 0)) return;
  impl_->RebalanceIfStale();
  impl_->ForgetUnresolvedContacts();
  impl_->FindTriggerVolumePairs();
  // maxSubSteps 0: exactly one Bullet step of dt, no interpolation.
  impl_->world.stepSimulation(dt, 0);
  impl_->CollectTouching();
  impl_->tracker.Update(impl_->touching, impl_->events);
}

void PhysicsWorld::TakeEvents(std::vector<ContactEvent>& out) {
  out.clear();
  out.swap(impl_->events);
}

}  // namespace nf
