// Transforms: world values through a chain of parents that rotate and scale unevenly,
// kept world values after changes anywhere up the chain, the way back from world to
// local, and finding components by type.
#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include <functional>
#include <utility>

#include "tests/engine/core/recorder.h"
#include "tests/support/test_world.h"

namespace nf::testing {
namespace {

void ExpectNear(Vector3 actual, Vector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// The product of the local matrices up the chain, from the local values alone.
Matrix4 ChainMatrix(const Transform& transform) {
  Matrix4 local = TRS(transform.localPosition(), transform.localRotation(), transform.localScale());
  return transform.parent() ? ChainMatrix(*transform.parent()) * local : local;
}

// The product of the local rotations up the chain (scale leaves the axes' turn alone).
Quaternion ChainRotation(const Transform& transform) {
  Quaternion local = transform.localRotation();
  return transform.parent() ? ChainRotation(*transform.parent()) * local : local;
}

// Root (moved, turned, scaled 2 × 1 × 0.5) > Arm (turned about two axes, scaled 3 × 1 × 1) >
// Wrist (only moved, which the walks up the chain take a short way through) > Hand.
class TransformChain : public ::testing::Test {
 protected:
  void SetUp() override {
    root.SetLocalPosition({4, -1, 2});
    root.SetLocalRotation(Euler({0, 30, 0}));
    root.SetLocalScale({2, 1, 0.5f});
    arm.SetLocalPosition({1, 2, 3});
    arm.SetLocalRotation(Euler({20, 0, 45}));
    arm.SetLocalScale({3, 1, 1});
    wrist.SetLocalPosition({0, -0.75f, 0.25f});
    hand.SetLocalPosition({0.5f, 0, -1});
    hand.SetLocalRotation(Euler({0, -60, 10}));
  }
  TestWorld test;
  World& world = test.world();
  Transform& root = world.CreateGameObject("Root").transform();
  Transform& arm = world.CreateGameObject("Arm", &root).transform();
  Transform& wrist = world.CreateGameObject("Wrist", &arm).transform();
  Transform& hand = world.CreateGameObject("Hand", &wrist).transform();
};

TEST_F(TransformChain, WorldValuesAgreeWithTheChainsMatrix) {
  const Matrix4 handToWorld = ChainMatrix(hand);
  ExpectNear(hand.position(), Vector3(handToWorld * Vector4(0, 0, 0, 1)));
  ExpectNear(hand.TransformPoint({1, 2, 3}), Vector3(handToWorld * Vector4(1, 2, 3, 1)));
  const WorldPose pose = hand.worldPose();
  ExpectNear(pose.position, hand.position());
  ExpectNear(pose.rotation * axis::kForward, hand.forward());
}

// World values are kept between reads: each change up the chain (or of the chain)
// must reach the hand, whose values were read just before it.
TEST_F(TransformChain, KeptWorldValuesFollowEveryChangeUpTheChain) {
  Transform& other = world.CreateGameObject("Other").transform();
  other.SetLocalPosition({-3, 0, 1});
  other.SetLocalRotation(Euler({0, 90, 0}));
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"the root moves", [&] { root.SetLocalPosition({0, 5, 0}); }},
      {"the arm turns", [&] { arm.SetLocalRotation(Euler({0, 0, -30})); }},
      {"the root scales", [&] { root.SetLocalScale({1, 3, 1}); }},
      {"the wrist is placed in the world", [&] { wrist.SetPosition({2, 2, 2}); }},
      {"the hand turns in the world", [&] { hand.SetRotation(Euler({10, 20, 30})); }},
      {"the wrist moves to another parent", [&] { wrist.SetParent(&other, false); }},
      {"the new parent turns", [&] { other.Rotate({0, 45, 0}); }},
      {"the wrist goes back, keeping its place", [&] { wrist.SetParent(&arm); }},
      {"the wrist becomes a root", [&] { wrist.SetParent(nullptr, false); }},
  };
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    (void)hand.position();
    (void)wrist.worldPose();
    change();
    const Matrix4 expected = ChainMatrix(hand);
    ExpectNear(hand.position(), Vector3(expected * Vector4(0, 0, 0, 1)));
    ExpectNear(hand.TransformPoint({1, -2, 0.5f}), Vector3(expected * Vector4(1, -2, 0.5f, 1)));
    ExpectNear(hand.forward(), ChainRotation(hand) * axis::kForward);
  }
}

// A change marks only the children read since the last one: a child that was never read,
// and one read before an earlier change, must still see every change; a removed child
// must leave nothing behind that a later change would reach (the sanitizer build checks).
TEST_F(TransformChain, ChildrenReadOrNotFollowTheirParentAndRemovedOnesLeaveNoTrace) {
  Transform& finger = world.CreateGameObject("Finger", &wrist).transform();
  finger.SetLocalPosition({0, 0.1f, 0});
  (void)hand.position();
  root.SetLocalPosition({1, 1, 1});
  ExpectNear(finger.position(), Vector3(ChainMatrix(finger) * Vector4(0, 0, 0, 1)));
  arm.SetLocalRotation(Euler({5, 5, 5}));
  root.SetLocalPosition({2, 2, 2});
  ExpectNear(hand.position(), Vector3(ChainMatrix(hand) * Vector4(0, 0, 0, 1)));
  ExpectNear(finger.position(), Vector3(ChainMatrix(finger) * Vector4(0, 0, 0, 1)));

  world.Destroy(wrist.gameObject());
  test.Step();
  arm.SetLocalPosition({0, 0, 9});
  root.SetLocalPosition({3, 3, 3});
  ExpectNear(arm.position(), Vector3(ChainMatrix(arm) * Vector4(0, 0, 0, 1)));
}

TEST_F(TransformChain, InverseTransformPointUndoesTransformPointAndMatchesTheInverseMatrix) {
  for (Vector3 world : {Vector3{0, 0, 0}, Vector3{10, -3, 7}, Vector3{-2.5f, 8, 0.25f}}) {
    ExpectNear(hand.InverseTransformPoint(world), Vector3(glm::inverse(ChainMatrix(hand)) * Vector4(world, 1)));
    ExpectNear(hand.TransformPoint(hand.InverseTransformPoint(world)), world);
  }
}

TEST_F(TransformChain, SettingAWorldPositionOrRotationKeepsItUnderTheParents) {
  hand.SetPosition({7, 1, -4});
  ExpectNear(hand.position(), {7, 1, -4});
  const Quaternion facing = LookRotation({1, 0, 1}, axis::kUp);
  arm.SetRotation(facing);
  ExpectNear(arm.forward(), facing * axis::kForward);
  ExpectNear(hand.position(), Vector3(ChainMatrix(hand) * Vector4(0, 0, 0, 1)));
}

TEST_F(TransformChain, AParentFlattenedToZeroScaleLeavesThatAxisFiniteRatherThanInfinite) {
  arm.SetLocalScale({3, 0, 1});
  hand.SetPosition({5, 5, 5});
  const Vector3 local = hand.localPosition();
  EXPECT_TRUE(std::isfinite(local.x) && std::isfinite(local.y) && std::isfinite(local.z));
  // The flattened axis is lost on the way to the world; the other two come back.
  const Vector3 back = arm.InverseTransformPoint(hand.position());
  EXPECT_NEAR(back.x, wrist.localPosition().x + local.x, 1e-4f);
  EXPECT_NEAR(back.y, 0, 1e-4f);
  EXPECT_NEAR(back.z, wrist.localPosition().z + local.z, 1e-4f);
}

// A final class next to a class derived from the recorder: lookups by type find exactly
// the components a dynamic_cast would.
class Sealed final : public Behaviour {};
class Sealed2 final : public Behaviour {};
class LoudRecorder : public Recorder {};

TEST(ComponentLookup, FindsFinalAndBaseTypesAsADynamicCastWould) {
  TestWorld test;
  GameObject& object = test.world().CreateGameObject("Holder");
  LoudRecorder& loud = object.AddComponent<LoudRecorder>();
  Sealed& sealed = object.AddComponent<Sealed>();
  EXPECT_EQ(object.GetComponent<Recorder>(), &loud);
  EXPECT_EQ(object.GetComponent<LoudRecorder>(), &loud);
  EXPECT_EQ(object.GetComponent<Sealed>(), &sealed);
  EXPECT_EQ(object.GetComponent<Sealed2>(), nullptr);
  EXPECT_EQ(object.GetComponents<Behaviour>().size(), 2u);
  const GameObject& constant = object;
  EXPECT_EQ(constant.GetComponent<const Sealed>(), &sealed);
}

}  // namespace
}  // namespace nf::testing
