// The minimap: heading-up placement of world positions, and blips that follow the
// tagged objects in range and leave with the tag.
#include "match/minimap.h"

#include <gtest/gtest.h>

#include "engine/ui/register_ui_types.h"
#include "match/register_match_types.h"
#include "tests/support/test_world.h"

namespace nf::testing {
namespace {

TEST(MinimapPlacement, HeadingUpAroundTheTarget) {
  const Vector2 half(100, 100);
  struct Case {
    float yaw;
    Vector3 position;
    std::optional<Vector2> expected;
  };
  for (const Case& c : {Case{0, {0, 0, 20}, Vector2(0, 50)},     // ahead: up the map
                        Case{0, {20, 5, 0}, Vector2(50, 0)},     // to the right; height does not matter
                        Case{90, {20, 0, 0}, Vector2(0, 50)},    // facing +X, +X is ahead
                        Case{90, {0, 0, 20}, Vector2(-50, 0)},   // facing +X, +Z is on the left
                        Case{180, {0, 0, -40}, Vector2(0, 100)}, // at the edge
                        Case{0, {0, 0, 41}, std::nullopt},       // beyond the range
                        Case{45, {30, 0, -30}, std::nullopt}}) { // behind and to the side, beyond the corner
    std::optional<Vector2> at = Minimap::MapPosition({0, 0, 0}, c.yaw, c.position, 40, half);
    ASSERT_EQ(at.has_value(), c.expected.has_value()) << "yaw " << c.yaw;
    if (at) {
      EXPECT_NEAR(at->x, c.expected->x, 1e-3f) << "yaw " << c.yaw;
      EXPECT_NEAR(at->y, c.expected->y, 1e-3f) << "yaw " << c.yaw;
    }
  }
}

TEST(MinimapBlips, FollowTheTaggedObjectsInRangeAndLeaveWithTheTag) {
  TestWorld test;
  RegisterUiTypes(test.world().types());
  RegisterMatchTypes(test.world().types());
  Status loaded = test.LoadSceneText(R"({"objects": [
    {"name": "Player"},
    {"name": "Near", "tag": "Enemy", "position": [5, 0, 5]},
    {"name": "Far", "tag": "Enemy", "position": [0, 0, 90]},
    {"name": "Crate", "position": [2, 0, 2]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Map", "components": [{"type": "RectTransform", "sizeDelta": [200, 200]},
                                     {"type": "Minimap", "target": "/Player", "range": 40}]}]}]})");
  ASSERT_TRUE(loaded.ok()) << loaded.message();
  auto activeBlips = [&] {
    int count = 0;
    const Transform& map = test.world().FindByPath("/Canvas/Map")->transform();
    for (int i = 0; i < map.childCount(); ++i) {
      const GameObject& child = map.GetChild(i)->gameObject();
      if (child.name == "Blip" && child.activeSelf()) ++count;
    }
    return count;
  };
  test.Step();
  EXPECT_EQ(activeBlips(), 1);
  test.world().FindByPath("/Near")->tag = "Untagged";
  test.Step();
  EXPECT_EQ(activeBlips(), 0) << "an object that loses its tag leaves at once";
  test.world().FindByPath("/Far")->transform().SetLocalPosition({0, 0, 10});
  test.StepSeconds(1.1);
  EXPECT_EQ(activeBlips(), 1);
}

}  // namespace
}  // namespace nf::testing
