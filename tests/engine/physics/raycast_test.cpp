/*
 * Checks ray queries against a physics world: where a ray meets each shape, which colliders it
 * passes over, and how soon a change to a collider shows. The shape table gets a new world for
 * each row, while the other tests use the fixture's world. No test here steps the world, so
 * queries must answer from the colliders' current state. The last two tests cast no ray: they
 * check stale ids and refused definitions.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/physics/physics_world.h"
#include "tests/engine/physics/physics_fixture.h"

namespace nf::test {
namespace {

using Raycast = PhysicsTest;

// The distance is in metres along the ray whatever the direction's length, and the normal is a
// unit vector facing back against the ray.
struct ShapeCase {
  const char* name;
  ColliderDef collider;
  Vector3 origin;
  Vector3 direction;
  float distance;
  Vector3 normal;
};

ColliderDef Rotated(ColliderDef def, Quaternion rotation) {
  def.pose.rotation = rotation;
  return def;
}

// Scale stretches the centre offset too. With size 1, centre z = 2 and scale z = 2, the box is
// centred at z = 4 with its near face at z = 3, which is 13 m from a ray starting at z = -10.
ColliderDef Scaled(ColliderDef def, Vector3 scale) {
  def.pose.scale = scale;
  return def;
}

ColliderDef Centered(ColliderDef def, Vector3 center) {
  def.center = center;
  return def;
}

// The height includes both round caps. With height 2 and radius 0.5 the top is 1 m above the
// centre and the straight part ends at 0.5 m, so a ray at y = 0.4 still meets the side at the full
// radius.
ColliderDef CapsuleDef(Vector3 position, float radius, float height) {
  ColliderDef def;
  def.shape = ColliderShape::Capsule;
  def.radius = radius;
  def.height = height;
  def.pose.position = position;
  return def;
}

// A 2 × 2 m square in the plane z = 6.
const std::array<Vector3, 4> kQuad = {Vector3(-1, -1, 6), Vector3(1, -1, 6), Vector3(1, 1, 6), Vector3(-1, 1, 6)};
// The two triangles share the edge from (-1, -1) to (1, 1). Both mesh rays, at (0, 0) and (0.5,
// 0.5), land on that edge, so a gap between the triangles would show as a miss.
const std::array<std::uint32_t, 6> kQuadIndices = {0, 1, 2, 0, 2, 3};

ColliderDef QuadDef() {
  ColliderDef def;
  def.shape = ColliderShape::Mesh;
  def.meshVertices = kQuad;
  def.meshIndices = kQuadIndices;
  return def;
}

TEST_F(Raycast, HitsEachShapeAtItsSurface) {
  // The turned box has its 4 m side along x, so it is met at 5 - 2 = 3. The sphere takes its
  // largest scale on all axes: radius 1 × 2 also gives 5 - 2 = 3.
  const ShapeCase cases[] = {
      {"box", BoxDef({5, 0, 0}, {2, 2, 2}), {0, 0, 0}, {1, 0, 0}, 4, {-1, 0, 0}},
      {"box turned so its long side lies along x", Rotated(BoxDef({5, 0, 0}, {2, 4, 2}), Euler(0, 0, 90)),
       {0, 0, 0}, {1, 0, 0}, 3, {-1, 0, 0}},
      {"box met from above, direction not unit", BoxDef({0, 0, 0}, {2, 2, 2}), {0, 10, 0}, {0, -5, 0}, 9, {0, 1, 0}},
      {"box centre offset by its transform's scale", Scaled(Centered(BoxDef({0, 0, 0}, {1, 1, 1}), {0, 0, 2}), {1, 1, 2}),
       {0, 0, -10}, {0, 0, 1}, 13, {0, 0, -1}},
      {"sphere grown by the largest scale", Scaled(SphereDef({0, 0, 5}, 1), {1, 2, 1}), {0, 0, 0}, {0, 0, 1}, 3,
       {0, 0, -1}},
      {"capsule side", CapsuleDef({5, 0, 0}, 0.5f, 2), {0, 0.4f, 0}, {1, 0, 0}, 4.5f, {-1, 0, 0}},
      {"capsule cap", CapsuleDef({5, 0, 0}, 0.5f, 2), {5, 10, 0}, {0, -1, 0}, 9, {0, 1, 0}},
      {"mesh front face", QuadDef(), {0, 0, 0}, {0, 0, 1}, 6, {0, 0, -1}},
      {"mesh back face", QuadDef(), {0.5f, 0.5f, 10}, {0, 0, -1}, 4, {0, 0, 1}},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The rows place their shapes in overlapping spots, so a shared world would let an earlier
    // shape block a later ray.
    PhysicsWorld world{PhysicsWorldSettings{Vector3(0)}};
    Result<ColliderId> id = world.CreateCollider(c.collider);
    ASSERT_TRUE(id.ok());
    std::optional<RaycastHit> hit = world.Raycast(c.origin, c.direction, 100);
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
    EXPECT_NEAR(Distance(hit->normal, c.normal), 0, 1e-3f);
    // The direction must be normalized here because one row uses length 5: from y = 10, going 9 m
    // down ends at y = 1, the top of the box.
    EXPECT_NEAR(Distance(hit->point, c.origin + Normalized(c.direction) * c.distance), 0, 1e-3f);
    EXPECT_EQ(hit->colliderId, *id);
  }
}

TEST_F(Raycast, IgnoresOtherLayersAndReturnsNearestFirstCappedAtTheBuffer) {
  // Boxes along +x at x = 2, 4, 6, 8, 10; the user value is the x; layers alternate
  // 0, 1, 0, 1, 0. Made in shuffled order so that creation order is not distance order.
  for (int x : {10, 4, 8, 2, 6}) {
    // The layer comes from x: 2 gives (1 + 1) % 2 = 0 and 4 gives (2 + 1) % 2 = 1.
    Add(BoxDef({x, 0, 0}, Vector3(0.5f), (x / 2 + 1) % 2, static_cast<std::uint64_t>(x)));
  }
  struct Case {
    LayerMask mask;
    std::size_t buffer;
    std::vector<std::uint64_t> users;
  };
  const Case cases[] = {
      {kAllLayers, 16, {2, 4, 6, 8, 10}},
      {LayerBit(0), 16, {2, 6, 10}},
      {LayerBit(1), 16, {4, 8}},
      {kAllLayers, 3, {2, 4, 6}},
      {LayerBit(1), 1, {4}},
      {LayerBit(5), 16, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mask " << c.mask << ", buffer " << c.buffer);
    std::vector<RaycastHit> hits(c.buffer);
    // The length of hits is the cap, and only the first count entries are results. With room for 3
    // the hits must be 2, 4 and 6, although the box at 10 was made first.
    std::size_t count = world_.RaycastAll({0, 0, 0}, {1, 0, 0}, 100, c.mask, QueryTriggers::Ignore, hits);
    std::vector<std::uint64_t> users;
    for (std::size_t i = 0; i < count; ++i) users.push_back(hits[i].userValue);
    EXPECT_EQ(users, c.users);
    std::optional<RaycastHit> closest = world_.Raycast({0, 0, 0}, {1, 0, 0}, 100, c.mask);
    EXPECT_EQ(closest.has_value(), !c.users.empty());
    if (closest) {
      EXPECT_EQ(closest->userValue, c.users.front());
    }
  }
}

TEST_F(Raycast, PassesCollidersItStartsInAndTriggersUnlessAsked) {
  ColliderDef own = CapsuleDef({0, 0, 0}, 0.5f, 2);
  own.userValue = 1;
  Add(own);
  ColliderDef volume = BoxDef({3, 0, 0}, Vector3(1), 0, 3);
  volume.isTrigger = true;
  Add(volume);
  Add(BoxDef({5, 0, 0}, Vector3(1), 0, 5));

  // The ray starts inside the capsule, which is passed over, and the default query ignores the
  // trigger whose near face is at 2.5 m. That leaves the solid box at 4.5 m.
  std::optional<RaycastHit> solid = world_.Raycast({0, 0, 0}, {1, 0, 0}, 100);
  ASSERT_TRUE(solid.has_value());
  EXPECT_EQ(solid->userValue, 5u);
  std::optional<RaycastHit> trigger = world_.Raycast({0, 0, 0}, {1, 0, 0}, 100, kAllLayers, QueryTriggers::Collide);
  ASSERT_TRUE(trigger.has_value());
  EXPECT_EQ(trigger->userValue, 3u);
  EXPECT_FALSE(world_.Raycast({0, 0, 0}, {1, 0, 0}, 4).has_value()) << "the solid box is 4.5 m away";
  EXPECT_FALSE(world_.Raycast({0, 0, 0}, {0, 0, 0}, 100).has_value()) << "a zero direction hits nothing";
}

TEST_F(Raycast, SeesPoseChangesRemovalsAndDisabledCollidersAtOnce) {
  ColliderId box = Add(BoxDef({5, 0, 0}, Vector3(1)));
  PhysicsPose moved;
  moved.position = {0, 0, 5};
  // No step follows, so the ray must miss at the old place and hit at the new one straight from
  // this call.
  world_.SetPose(box, moved);
  EXPECT_FALSE(world_.Raycast({0, 0, 0}, {1, 0, 0}, 100).has_value());
  ASSERT_TRUE(world_.Raycast({0, 0, 0}, {0, 0, 1}, 100).has_value());

  world_.SetEnabled(box, false);
  EXPECT_FALSE(world_.Raycast({0, 0, 0}, {0, 0, 1}, 100).has_value());
  world_.SetEnabled(box, true);
  EXPECT_TRUE(world_.Raycast({0, 0, 0}, {0, 0, 1}, 100).has_value());

  world_.RemoveCollider(box);
  EXPECT_FALSE(world_.Raycast({0, 0, 0}, {0, 0, 1}, 100).has_value());
}

TEST_F(Raycast, AStaleIdIsDetectedAfterItsSlotIsReused) {
  ColliderId first = Add(BoxDef({5, 0, 0}, Vector3(1)));
  world_.RemoveCollider(first);
  ColliderId second = Add(BoxDef({0, 0, 5}, Vector3(1), 0, 7));
  // An index alone does not identify a collider: both ids hold the same one, yet only the second
  // is valid.
  EXPECT_EQ(second.index, first.index) << "the freed slot is taken again";
  EXPECT_FALSE(world_.IsValid(first));
  EXPECT_TRUE(world_.IsValid(second));
  EXPECT_EQ(world_.UserValue(second), 7u);
}

TEST_F(Raycast, BadDefinitionsAreRefusedNamingTheField) {
  struct Case {
    const char* name;
    ColliderDef def;
    const char* fragment;
  };
  ColliderDef layer = BoxDef({0, 0, 0}, Vector3(1), 32);
  ColliderDef flat = BoxDef({0, 0, 0}, {1, 0, 1});
  ColliderDef sphere = SphereDef({0, 0, 0}, 0);
  ColliderDef mesh = QuadDef();
  const std::array<std::uint32_t, 3> pastTheEnd = {0, 1, 4};
  // The quad has vertices 0 to 3, so the value 4 is out of range. The expected message names the
  // position of the bad entry in the index list, 2, and not its value.
  mesh.meshIndices = pastTheEnd;
  const Case cases[] = {
      {"layer", layer, "layer 32"},
      {"box size", flat, "box size"},
      {"radius", sphere, "radius"},
      {"mesh index", mesh, "mesh index 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Result<ColliderId> id = world_.CreateCollider(c.def);
    ASSERT_FALSE(id.ok());
    EXPECT_NE(id.message().find(c.fragment), std::string::npos) << id.message();
  }
}

}  // namespace
}  // namespace nf::test
