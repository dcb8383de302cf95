// Transforms: world values through a chain of parents that rotate and scale unevenly,
// the way back from world to local, and finding components by type.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "tests/engine/core/recorder.h"
#include "tests/support/test_world.h"

namespace nf::testing {
namespace {

void ExpectNear(Vector3 actual, Vector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// Root (moved, turned, scaled 2 × 1 × 0.5) > Arm (turned about two axes, scaled 3 × 1 × 1) >
// Wrist (only moved, which the walks up the chain take a short way through) > Hand.
class TransformChain : public ::testing::Test {
 protected:
  void SetUp() override {
    root.localPosition = {4, -1, 2};
    root.localRotation = Euler({0, 30, 0});
    root.localScale = {2, 1, 0.5f};
    arm.localPosition = {1, 2, 3};
    arm.localRotation = Euler({20, 0, 45});
    arm.localScale = {3, 1, 1};
    wrist.localPosition = {0, -0.75f, 0.25f};
    hand.localPosition = {0.5f, 0, -1};
    hand.localRotation = Euler({0, -60, 10});
  }
  TestWorld test;
  World& world = test.world();
  Transform& root = world.CreateGameObject("Root").transform();
  Transform& arm = world.CreateGameObject("Arm", &root).transform();
  Transform& wrist = world.CreateGameObject("Wrist", &arm).transform();
  Transform& hand = world.CreateGameObject("Hand", &wrist).transform();
};

TEST_F(TransformChain, WorldValuesAgreeWithTheChainsMatrix) {
  const Matrix4 handToWorld = hand.localToWorldMatrix();
  ExpectNear(hand.position(), Vector3(handToWorld * Vector4(0, 0, 0, 1)));
  ExpectNear(hand.TransformPoint({1, 2, 3}), Vector3(handToWorld * Vector4(1, 2, 3, 1)));
  const WorldPose pose = hand.worldPose();
  ExpectNear(pose.position, hand.position());
  ExpectNear(pose.rotation * axis::kForward, hand.forward());
}

TEST_F(TransformChain, InverseTransformPointUndoesTransformPointAndMatchesTheInverseMatrix) {
  for (Vector3 world : {Vector3{0, 0, 0}, Vector3{10, -3, 7}, Vector3{-2.5f, 8, 0.25f}}) {
    ExpectNear(hand.InverseTransformPoint(world), Vector3(glm::inverse(hand.localToWorldMatrix()) * Vector4(world, 1)));
    ExpectNear(hand.TransformPoint(hand.InverseTransformPoint(world)), world);
  }
}

TEST_F(TransformChain, SettingAWorldPositionOrRotationKeepsItUnderTheParents) {
  hand.SetPosition({7, 1, -4});
  ExpectNear(hand.position(), {7, 1, -4});
  const Quaternion facing = LookRotation({1, 0, 1}, axis::kUp);
  arm.SetRotation(facing);
  ExpectNear(arm.forward(), facing * axis::kForward);
  ExpectNear(hand.position(), Vector3(hand.localToWorldMatrix() * Vector4(0, 0, 0, 1)));
}

TEST_F(TransformChain, AParentFlattenedToZeroScaleLeavesThatAxisFiniteRatherThanInfinite) {
  arm.localScale = {3, 0, 1};
  hand.SetPosition({5, 5, 5});
  const Vector3 local = hand.localPosition;
  EXPECT_TRUE(std::isfinite(local.x) && std::isfinite(local.y) && std::isfinite(local.z));
  // The flattened axis is lost on the way to the world; the other two come back.
  const Vector3 back = arm.InverseTransformPoint(hand.position());
  EXPECT_NEAR(back.x, wrist.localPosition.x + local.x, 1e-4f);
  EXPECT_NEAR(back.y, 0, 1e-4f);
  EXPECT_NEAR(back.z, wrist.localPosition.z + local.z, 1e-4f);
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
