// The world's conventions of space: Y up, Z forward, X right; a positive yaw turns +Z
// toward +X; Euler angles apply Z, then X, then Y.
#include <gtest/gtest.h>

#include "engine/core/math.h"
#include "engine/core/random.h"

namespace nf {
namespace {

// Pins down the sign and order conventions of the vector and rotation helpers, and the bounds and
// repeatability of Random. Vector results go through this helper, which compares each component
// within 1e-4 because trigonometry in floats rarely lands on exact values. Quaternions are
// compared by dot product instead.
void ExpectNear(Vector3 actual, Vector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST(Conventions, APositiveYawTurnsForwardTowardRight) {
  ExpectNear(Euler(0, 90, 0) * axis::kForward, axis::kRight);
  ExpectNear(Euler(90, 0, 0) * axis::kForward, -axis::kUp);  // a positive pitch looks down
  ExpectNear(Cross(axis::kUp, axis::kForward), axis::kRight);
}

TEST(Conventions, EulerAnglesApplyZThenXThenY) {
  Quaternion composed = AngleAxis(30, axis::kUp) * AngleAxis(20, axis::kRight) * AngleAxis(10, axis::kForward);
  Quaternion euler = Euler(20, 30, 10);
  // A quaternion and its negation are the same rotation, so the dot product may be 1 or -1; the
  // absolute value accepts both.
  EXPECT_NEAR(std::abs(glm::dot(composed, euler)), 1.0f, 1e-5f);
}

TEST(Conventions, EulerAnglesRoundTripThroughQuaternions) {
  for (Vector3 degrees : {Vector3(10, 20, 30), Vector3(350, 180, 5), Vector3(45, 270, 0), Vector3(0, 0, 0)}) {
    Quaternion q = Euler(degrees);
    Quaternion back = Euler(EulerAngles(q));
    EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-4f) << degrees.x << " " << degrees.y << " " << degrees.z;
  }
  // Angles come back non-negative here: -90 is reported as 270.
  ExpectNear(EulerAngles(Euler(0, -90, 0)), Vector3(0, 270, 0));
}

TEST(Conventions, LookRotationPointsForwardAtTheDirection) {
  for (Vector3 direction : {Vector3(1, 0, 0), Vector3(0, 0, -1), Vector3(1, 1, 1), Vector3(0, 1, 0)}) {
    ExpectNear(LookRotation(direction) * axis::kForward, glm::normalize(direction));
  }
  // A zero vector has no direction, and the result is the unrotated forward.
  ExpectNear(LookRotation(Vector3(0)) * axis::kForward, axis::kForward);
}

TEST(Random, TheSameSeedGivesTheSameSequenceAndRangesHoldTheirBounds) {
  Random a(42);
  Random b(42);
  for (int i = 0; i < 1000; ++i) {
    int n = a.Range(-3, 4);
    EXPECT_EQ(n, b.Range(-3, 4));
    EXPECT_GE(n, -3);
    EXPECT_LT(n, 4);
    float f = a.value();
    EXPECT_EQ(f, b.value());
    EXPECT_GE(f, 0.0f);
    EXPECT_LE(f, 1.0f);
  }
  EXPECT_EQ(a.Range(5, 5), 5);
  // The width of this range, 4294967295, does not fit in a signed 32-bit int.
  EXPECT_EQ(a.Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max()) < std::numeric_limits<int>::max(), true);
}

}  // namespace
}  // namespace nf
