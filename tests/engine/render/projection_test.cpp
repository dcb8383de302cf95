#include <gtest/gtest.h>

#include "engine/render/light_assignment.h"
#include "engine/render/projection.h"

namespace nf {
namespace {

Vector3 ToNdc(const Matrix4& clipFromWorld, Vector3 p) {
  Vector4 c = clipFromWorld * Vector4(p, 1);
  return Vector3(c) / c.w;
}

TEST(Projection, MapsTheWorldsAxesOntoTheScreensWithoutMirroring) {
  // A camera at the origin looking along +Z: +X is right, +Y up, farther is deeper.
  Matrix4 clip = ProjectionMatrix(60, 16.0f / 9.0f, 0.3f, 100) * ViewMatrix(Vector3(0), IdentityRotation());
  Vector3 centre = ToNdc(clip, {0, 0, 10});
  EXPECT_NEAR(centre.x, 0, 1e-5f);
  EXPECT_NEAR(centre.y, 0, 1e-5f);
  EXPECT_GT(ToNdc(clip, {1, 0, 10}).x, 0);
  EXPECT_GT(ToNdc(clip, {0, 1, 10}).y, 0);
  EXPECT_LT(ToNdc(clip, {0, 0, 5}).z, ToNdc(clip, {0, 0, 50}).z);
  EXPECT_NEAR(ToNdc(clip, {0, 0, 0.3f}).z, -1, 1e-4f);
  EXPECT_NEAR(ToNdc(clip, {0, 0, 100}).z, 1, 1e-4f);
  EXPECT_GT(ToNdc(clip, {0, 0, 101}).z, 1);  // beyond the far clip
}

TEST(Projection, FollowsTheCamerasYaw) {
  // Yawed 90 degrees, the camera looks along +X, and +Z lies to its left.
  Matrix4 clip = ProjectionMatrix(60, 1, 0.3f, 100) * ViewMatrix({0, 0, 0}, Euler(0, 90, 0));
  Vector3 ahead = ToNdc(clip, {10, 0, 0});
  EXPECT_NEAR(ahead.x, 0, 1e-5f);
  EXPECT_LT(ToNdc(clip, {10, 0, 3}).x, 0);
}

TEST(Projection, KeepsClockwiseFrontFacesClockwiseOnScreen) {
  // A triangle facing the camera (its normal towards -Z), wound clockwise seen from it.
  Matrix4 clip = ProjectionMatrix(60, 1, 0.3f, 100) * ViewMatrix(Vector3(0), IdentityRotation());
  Vector3 a = ToNdc(clip, {-1, -1, 5});
  Vector3 b = ToNdc(clip, {-1, 1, 5});
  Vector3 c = ToNdc(clip, {1, 1, 5});
  float signedArea = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
  EXPECT_LT(signedArea, 0);  // negative in y-up screen space: clockwise
  EXPECT_TRUE(kFrontFacesClockwise);
}

TEST(Frustum, KeepsWhatIsInsideAndDropsWhatIsBehindOrBeyondTheFarClip) {
  Frustum frustum(ProjectionMatrix(60, 1, 0.3f, 50) * ViewMatrix(Vector3(0), IdentityRotation()));
  EXPECT_TRUE(frustum.Intersects({{0, 0, 10}, {1, 1, 1}}));
  EXPECT_FALSE(frustum.Intersects({{0, 0, -10}, {1, 1, 1}}));
  EXPECT_FALSE(frustum.Intersects({{0, 0, 60}, {1, 1, 1}}));
  EXPECT_TRUE(frustum.Intersects({{0, 0, 50.5f}, {1, 1, 1}}));  // straddles the far plane
  EXPECT_FALSE(frustum.Intersects({{40, 0, 10}, {1, 1, 1}}));
}

TEST(TransformBounds, GrowsToHoldARotatedBox) {
  Bounds unit{{0, 0, 0}, {0.5f, 0.5f, 0.5f}};
  Bounds moved = TransformBounds(unit, TRS({1, 2, 3}, Euler(0, 45, 0), {2, 1, 1}));
  EXPECT_NEAR(moved.center.x, 1, 1e-5f);
  EXPECT_NEAR(moved.center.z, 3, 1e-5f);
  EXPECT_NEAR(moved.extents.x, (1 + 0.5f) * std::sqrt(0.5f), 1e-4f);
  EXPECT_NEAR(moved.extents.y, 0.5f, 1e-5f);
}

TEST(ChoosePointLights, TakesTheStrongestEightThatReachTheItem) {
  std::vector<PointLight> lights;
  for (int i = 0; i < 12; ++i) {
    PointLight light;
    light.position = {static_cast<float>(i), 0, 0};  // farther and farther from the item at x = -1
    light.range = 20;
    lights.push_back(light);
  }
  lights[11].intensity = 50;  // the farthest, but by far the brightest
  PointLight outOfReach;
  outOfReach.position = {-30, 0, 0};
  outOfReach.range = 5;
  outOfReach.intensity = 100;
  lights.push_back(outOfReach);
  ChosenLights chosen = ChoosePointLights(lights, {{-1, 0, 0}, {0.5f, 0.5f, 0.5f}});
  ASSERT_EQ(chosen.count, kMaxPointLightsPerDraw);
  EXPECT_EQ(chosen.indices[0], 11);
  for (int k = 1; k < chosen.count; ++k) EXPECT_EQ(chosen.indices[static_cast<std::size_t>(k)], k - 1);
}

TEST(ChoosePointLights, ChoosesNoneWhenNoneReaches) {
  PointLight light;
  light.position = {10, 0, 0};
  light.range = 2;
  std::vector<PointLight> lights = {light};
  EXPECT_EQ(ChoosePointLights(lights, {{0, 0, 0}, {1, 1, 1}}).count, 0);
  EXPECT_FLOAT_EQ(PointLightFalloff(2, 2), 0);
  EXPECT_FLOAT_EQ(PointLightFalloff(0, 2), 1);
  EXPECT_GT(PointLightFalloff(0.5f, 2), PointLightFalloff(1.5f, 2));
}

}  // namespace
}  // namespace nf
