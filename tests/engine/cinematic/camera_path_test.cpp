// The camera path's flight: it starts when its object becomes active, passes through
// every point with the point's look direction, arrives after its play time and stays,
// keeps to scaled time, and replays from the start when activated again.
#include "engine/cinematic/camera_path.h"

#include <gtest/gtest.h>

#include "engine/cinematic/register_cinematic_types.h"
#include "tests/support/test_world.h"

namespace nf::testing {
namespace {

class CameraPathFlight : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterCinematicTypes(world.types());
    // Three points: the first looks along +Z, the second along +X, the third along -Z.
    Status loaded = test.LoadSceneText(R"({"objects": [{"name": "Path", "active": false,
      "components": [{"type": "CameraPath", "playTime": 2,
                      "points": ["/Path/Point 1", "/Path/Point 2", "/Path/Point 3"], "pathCamera": "/Path/Path Camera"}],
      "children": [
        {"name": "Point 1", "position": [0, 5, 0]},
        {"name": "Point 2", "position": [10, 5, 0], "rotation": [0, 90, 0]},
        {"name": "Point 3", "position": [10, 5, 10], "rotation": [0, 180, 0]},
        {"name": "Path Camera", "position": [-50, 0, 0]}]}]})");
    ASSERT_TRUE(loaded.ok()) << loaded.message();
    path = world.FindByPath("/Path");
    camera = world.FindByPath("/Path/Path Camera");
  }

  Vector3 CameraPosition() const { return camera->transform().position(); }
  float CameraAngleTo(Vector3 eulerDegrees) const { return Angle(camera->transform().rotation(), Euler(eulerDegrees)); }

  TestWorld test;
  World& world = test.world();
  GameObject* path = nullptr;
  GameObject* camera = nullptr;
};

TEST_F(CameraPathFlight, FliesThroughEveryPointAndStaysAtTheLast) {
  path->SetActive(true);
  EXPECT_NEAR(Distance(CameraPosition(), {0, 5, 0}), 0, 1e-4f) << "placed at the first point on activation";
  EXPECT_NEAR(CameraAngleTo({0, 0, 0}), 0, 0.1f);

  test.StepSeconds(1.0);  // half the flight: the middle point, eased in and out
  EXPECT_NEAR(Distance(CameraPosition(), {10, 5, 0}), 0, 0.05f);
  EXPECT_NEAR(CameraAngleTo({0, 90, 0}), 0, 1.0f);

  test.StepSeconds(1.5);
  EXPECT_NEAR(Distance(CameraPosition(), {10, 5, 10}), 0, 1e-4f);
  EXPECT_NEAR(CameraAngleTo({0, 180, 0}), 0, 0.1f);
  EXPECT_FLOAT_EQ(path->GetComponent<CameraPath>()->elapsed(), 2.0f);
}

TEST_F(CameraPathFlight, KeepsToScaledTimeAndReplaysWhenActivatedAgain) {
  world.time().timeScale = 0;
  path->SetActive(true);
  test.StepSeconds(1.0);
  EXPECT_NEAR(Distance(CameraPosition(), {0, 5, 0}), 0, 1e-4f) << "a frozen game holds the flight";

  world.time().timeScale = 1;
  test.StepSeconds(3.0);
  path->SetActive(false);
  path->SetActive(true);
  EXPECT_NEAR(Distance(CameraPosition(), {0, 5, 0}), 0, 1e-4f);
  EXPECT_FLOAT_EQ(path->GetComponent<CameraPath>()->elapsed(), 0.0f);
}

TEST(CameraPathCurve, SmoothBetweenPointsAndSafeOnShortPaths) {
  Vector3 position{0};
  Quaternion rotation = IdentityRotation();
  // One point: the camera sits on it whatever the progress.
  CameraPath::Evaluate({{1, 2, 3}}, {Euler(0, 45, 0)}, 0.7f, position, rotation);
  EXPECT_EQ(position, Vector3(1, 2, 3));
  // Progress outside 0–1 is clamped to the ends.
  CameraPath::Evaluate({{0, 0, 0}, {4, 0, 0}}, {IdentityRotation(), IdentityRotation()}, 1.5f, position, rotation);
  EXPECT_NEAR(Distance(position, {4, 0, 0}), 0, 1e-5f);
  CameraPath::Evaluate({{0, 0, 0}, {4, 0, 0}}, {IdentityRotation(), IdentityRotation()}, -1.0f, position, rotation);
  EXPECT_NEAR(Distance(position, {0, 0, 0}), 0, 1e-5f);
  // No jump anywhere along a three-point path: successive samples stay close.
  const std::vector<Vector3> points{{0, 0, 0}, {10, 0, 0}, {10, 0, 10}};
  const std::vector<Quaternion> rotations(3, IdentityRotation());
  Vector3 previous{0};
  for (int step = 0; step <= 200; ++step) {
    CameraPath::Evaluate(points, rotations, step / 200.0f, position, rotation);
    if (step > 0) {
      EXPECT_LT(Distance(position, previous), 0.5f) << "at step " << step;
    }
    previous = position;
  }
}

}  // namespace
}  // namespace nf::testing
