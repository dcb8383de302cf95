/*
 * Builds UiBatch geometry from quads, text and world planes and checks the vertices, indices and
 * draw ranges on the CPU, with no window. Quads go in through AddQuad and come out as triangles,
 * which are grouped into a range for as long as texture and clip, or texture and layer, stay the
 * same. The clip and the world plane are state of the batch: once set, they apply to what is added
 * afterwards. Screen and world geometry are kept in separate buffers, and the area and bounds
 * helpers read the screen buffers.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>

#include "engine/render/ui_batch.h"

namespace nf {
namespace {

// Area covered by the batch's triangles, in square pixels.
float CoveredArea(const UiBatch& batch) {
  // Half the cross product of two edges is a triangle's area, and the absolute value makes its
  // winding irrelevant. Triangles that overlap are counted twice, so a matching total also shows
  // that a fill does not cover itself.
  float area = 0;
  const auto& v = batch.vertices();
  const auto& idx = batch.indices();
  // Written as i + 2 < size because size() - 2 is unsigned and would wrap round on an empty batch.
  for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
    Vector2 a = v[idx[i]].position;
    Vector2 b = v[idx[i + 1]].position;
    Vector2 c = v[idx[i + 2]].position;
    area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
  }
  return area;
}

// Gives the upper left corner, as y grows downwards. A batch without screen vertices leaves the
// huge start value, which no expected corner equals.
Vector2 Min(const UiBatch& batch) {
  Vector2 m(1e9f);
  for (const UiVertex& v : batch.vertices()) m = glm::min(m, v.position);
  return m;
}

Vector2 Max(const UiBatch& batch) {
  Vector2 m(-1e9f);
  for (const UiVertex& v : batch.vertices()) m = glm::max(m, v.position);
  return m;
}

TEST(UiBatch, DrawsAPlainQuadOverItsRectWithTheTextureRightWayUp) {
  UiBatch batch;
  UiQuad quad;
  quad.rect = {10, 20, 100, 50};
  batch.AddQuad(quad);
  EXPECT_FLOAT_EQ(CoveredArea(batch), 5000);
  EXPECT_EQ(Min(batch), Vector2(10, 20));
  EXPECT_EQ(Max(batch), Vector2(110, 70));
  for (const UiVertex& v : batch.vertices()) {
    // The top of the rect shows the top of the texture (v = 1).
    EXPECT_FLOAT_EQ(v.uv.y, v.position.y == 20 ? 1.0f : 0.0f);
  }
}

// The meaning of the origin depends on the fill: 0 is left and 1 right for a horizontal fill, 0 is
// bottom and 1 top for a vertical one.
struct StripCase {
  FillMethod fill;
  int origin;
  Vector2 min;
  Vector2 max;
};

void PrintTo(const StripCase& c, std::ostream* os) { *os << (c.fill == FillMethod::Horizontal ? "horizontal" : "vertical") << " from " << c.origin; }

class StripFill : public ::testing::TestWithParam<StripCase> {};

TEST_P(StripFill, ShowsTheFilledShareFromItsOrigin) {
  UiBatch batch;
  UiQuad quad;
  quad.rect = {0, 0, 200, 100};
  quad.fill = GetParam().fill;
  quad.fillOrigin = GetParam().origin;
  // A quarter of 200 × 100 is a strip 50 wide or 25 high. From the bottom it covers y 75 to 100,
  // because y grows downwards.
  quad.fillAmount = 0.25f;
  batch.AddQuad(quad);
  EXPECT_EQ(Min(batch), GetParam().min);
  EXPECT_EQ(Max(batch), GetParam().max);
}

INSTANTIATE_TEST_SUITE_P(Cases, StripFill,
                         ::testing::Values(StripCase{FillMethod::Horizontal, 0, {0, 0}, {50, 100}},
                                           StripCase{FillMethod::Horizontal, 1, {150, 0}, {200, 100}},
                                           StripCase{FillMethod::Vertical, 0, {0, 75}, {200, 100}},
                                           StripCase{FillMethod::Vertical, 1, {0, 0}, {200, 25}}));

struct RadialCase {
  float amount;
  float area;  // of a 64 × 64 rect
};

void PrintTo(const RadialCase& c, std::ostream* os) { *os << c.amount; }

class RadialFill : public ::testing::TestWithParam<RadialCase> {};

// For 0.1 the slice is 36 degrees, still inside the first eighth, so it is one triangle 32 high
// with a base of 32 × 0.7265 = 23.2, about 372 square pixels. Larger amounts also have to take in
// the corners they pass, or the area comes out too small.
TEST_P(RadialFill, CoversTheSliceOfItsAngle) {
  UiBatch batch;
  UiQuad quad;
  quad.rect = {0, 0, 64, 64};
  quad.fill = FillMethod::Radial360;
  quad.fillAmount = GetParam().amount;
  batch.AddQuad(quad);
  EXPECT_NEAR(CoveredArea(batch), GetParam().area, 0.5f);
}

// Eighths cover eighths of a square; in between, the slice of angle a from the bottom
// centre reaches the edge at 32 tan(a).
INSTANTIATE_TEST_SUITE_P(Amounts, RadialFill,
                         ::testing::Values(RadialCase{0.1f, 0.5f * 32 * 32 * 0.7265425f}, RadialCase{0.125f, 512},
                                           RadialCase{0.375f, 1536}, RadialCase{0.5f, 2048},
                                           RadialCase{0.875f, 3584}, RadialCase{1.0f, 4096}));

TEST(UiBatch, RadialFillStartsAtTheBottomAndGrowsClockwise) {
  // A quarter from the bottom, clockwise on screen, covers the bottom-left quarter.
  UiBatch batch;
  UiQuad quad;
  quad.rect = {0, 0, 100, 100};
  quad.fill = FillMethod::Radial360;
  quad.fillAmount = 0.25f;
  batch.AddQuad(quad);
  EXPECT_NEAR(Min(batch).x, 0, 1e-3f);
  EXPECT_NEAR(Min(batch).y, 50, 1e-3f);
  EXPECT_NEAR(Max(batch).x, 50, 1e-3f);
  EXPECT_NEAR(Max(batch).y, 100, 1e-3f);
  UiBatch counter;
  // The same quad with its direction turned round: the quarter now lies to the right of the bottom
  // centre, x 50 to 100.
  quad.fillClockwise = false;
  counter.AddQuad(quad);
  EXPECT_NEAR(Min(counter).x, 50, 1e-3f);
  EXPECT_NEAR(Max(counter).x, 100, 1e-3f);
}

// An amount of zero must leave no degenerate triangles behind, so the batch still counts as empty.
TEST(UiBatch, EmptyFillDrawsNothing) {
  UiBatch batch;
  UiQuad quad;
  quad.rect = {0, 0, 10, 10};
  quad.fill = FillMethod::Radial360;
  quad.fillAmount = 0;
  batch.AddQuad(quad);
  EXPECT_TRUE(batch.empty());
}

TEST(UiBatch, RotatesCounterClockwiseAboutThePivot) {
  UiBatch batch;
  UiQuad quad;
  quad.rect = {0, 0, 40, 20};
  quad.rotation = 90;
  batch.AddQuad(quad);
  // Turned a quarter about its centre (20, 10): 20 wide and 40 tall.
  EXPECT_NEAR(Min(batch).x, 10, 1e-3f);
  EXPECT_NEAR(Max(batch).x, 30, 1e-3f);
  EXPECT_NEAR(Min(batch).y, -10, 1e-3f);
  EXPECT_NEAR(Max(batch).y, 30, 1e-3f);
  // Counter-clockwise on screen: the quad's right edge (its first uv column u = 1) ends up on top.
  for (const UiVertex& v : batch.vertices()) {
    // The right edge is 20 to the right of the centre; a quarter turn puts it 20 above, at y 10 -
    // 20 = -10. A clockwise turn would give the same bounds but put this edge at 30.
    if (v.uv.x == 1.0f) {
      EXPECT_NEAR(v.position.y, -10, 1e-3f);
    }
  }
}

TEST(UiBatch, GroupsDrawsByTextureAndClip) {
  auto icon = std::make_shared<const Texture>(Texture::Flat("icon", 1, 1, {255, 255, 255, 255}));
  UiBatch batch;
  UiQuad plain;
  plain.rect = {0, 0, 10, 10};
  UiQuad textured = plain;
  textured.texture = icon;
  batch.AddQuad(plain);
  batch.AddQuad(plain);
  batch.AddQuad(textured);
  // The texture stays the same from here on, so it is the clip alone that starts the third range.
  batch.SetClip(ScreenRect{0, 0, 5, 5});
  batch.AddQuad(textured);
  ASSERT_EQ(batch.ranges().size(), 3u);
  EXPECT_EQ(batch.ranges()[0].indexCount, 12u);
  EXPECT_EQ(batch.ranges()[1].texture, icon);
  EXPECT_FALSE(batch.ranges()[1].clip.has_value());
  EXPECT_TRUE(batch.ranges()[2].clip.has_value());
  // The two plain quads take indices 0 to 11 and the unclipped icon 12 to 17, at six indices a
  // quad.
  EXPECT_EQ(batch.ranges()[2].firstIndex, 18u);
}

TEST(UiBatch, DrawsTextWithTheFontAtlas) {
  Result<std::shared_ptr<Font>> font = Font::Load(Font::kDefaultPath);
  ASSERT_TRUE(font.ok()) << font.message();
  UiBatch batch;
  UiText text;
  text.text = "KILLS 12";
  text.style.size = 20;
  text.rect = {0, 0, 300, 40};
  batch.AddText(**font, text);
  ASSERT_EQ(batch.ranges().size(), 1u);
  // This compares the texture object and not its pixels, so asking for size 20 again has to give
  // the atlas the batch drew with.
  EXPECT_EQ(batch.ranges()[0].texture, (*font)->Atlas(20));
  EXPECT_EQ(batch.ranges()[0].indexCount, 7u * 6u);  // seven glyphs, no quad for the space
}

TEST(UiBatch, AppendingAnotherBatchKeepsItsTrianglesTexturesAndClipsAfterOurs) {
  auto icon = std::make_shared<const Texture>(Texture::Flat("icon", 1, 1, {255, 255, 255, 255}));
  UiQuad plain;
  plain.rect = {0, 0, 10, 10};
  UiBatch scene;
  scene.AddQuad(plain);
  UiBatch gui;
  UiQuad button = plain;
  button.rect = {50, 50, 20, 20};
  button.texture = icon;
  gui.SetClip(ScreenRect{40, 40, 40, 40});
  gui.AddQuad(button);

  scene.Append(gui);
  ASSERT_EQ(scene.vertices().size(), 8u);
  ASSERT_EQ(scene.ranges().size(), 2u);
  EXPECT_EQ(scene.ranges()[1].texture, icon);
  EXPECT_TRUE(scene.ranges()[1].clip.has_value());
  EXPECT_EQ(scene.ranges()[1].firstIndex, 6u);
  EXPECT_EQ(scene.ranges()[1].indexCount, 6u);
  // The appended triangles name the appended vertices.
  for (std::size_t i = 6; i < scene.indices().size(); ++i) {
    // The button's own indices start at 0, so Append has to shift them by the four vertices
    // already there. Unshifted, they would name the first quad, whose x ends at 10.
    EXPECT_GE(scene.vertices()[scene.indices()[i]].position.x, 50.0f);
  }
  EXPECT_FLOAT_EQ(CoveredArea(scene), 100 + 400);
}

TEST(UiBatch, WhatIsAddedOnAWorldPlaneLiesInTheSceneAndTheRestOnTheScreen) {
  // A plane at (10, 2, 5), one canvas unit a metre, canvas y running down the world's y.
  UiWorldPlane plane;
  plane.worldFromCanvas = TRS({10, 2, 5}, IdentityRotation(), {1, -1, 1});
  plane.layer = 3;
  UiBatch batch;
  batch.SetWorldPlane(plane);
  UiQuad bar;
  bar.rect = {-1, -0.25f, 2, 0.5f};  // 2 × 0.5 about the plane's origin
  bar.fill = FillMethod::Horizontal;
  bar.fillAmount = 0.25f;
  batch.AddQuad(bar);
  // The plane stays in force until it is taken away; without this the label would land in the
  // world buffers too.
  batch.SetWorldPlane(std::nullopt);
  UiQuad label;
  label.rect = {0, 0, 10, 10};
  batch.AddQuad(label);

  EXPECT_EQ(batch.vertices().size(), 4u) << "only the label is on the screen";
  ASSERT_EQ(batch.worldRanges().size(), 1u);
  EXPECT_EQ(batch.worldRanges()[0].layer, 3);
  EXPECT_EQ(batch.worldRanges()[0].indexCount, 6u);
  Vector3 lo(1e9f);
  Vector3 hi(-1e9f);
  for (const UiWorldVertex& v : batch.worldVertices()) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
    // The canvas's top (y -0.25) is the world's higher edge and shows the texture's top.
    EXPECT_FLOAT_EQ(v.uv.y, v.position.y > 2 ? 1.0f : 0.0f);
  }
  // A quarter of the 2 m width is 0.5 m, so x runs from 10 - 1 = 9 to 9.5. The height of 0.5 lies
  // evenly about y = 2, from 1.75 to 2.25.
  EXPECT_EQ(lo, Vector3(9, 1.75f, 5)) << "a quarter filled from the left";
  EXPECT_EQ(hi, Vector3(9.5f, 2.25f, 5));
}

TEST(UiBatch, GroupsWorldDrawsByTextureAndLayerAndAppendsThem) {
  auto icon = std::make_shared<const Texture>(Texture::Flat("icon", 1, 1, {255, 255, 255, 255}));
  UiQuad plain;
  plain.rect = {0, 0, 1, 1};
  UiQuad textured = plain;
  textured.texture = icon;
  UiBatch batch;
  for (int layer : {0, 0, 8}) {
    batch.SetWorldPlane(UiWorldPlane{Matrix4(1), layer});
    batch.AddQuad(plain);
  }
  // Drawn on the plane set last, on layer 8, so it differs from the range before it by its
  // texture.
  batch.AddQuad(textured);
  ASSERT_EQ(batch.worldRanges().size(), 3u);
  EXPECT_EQ(batch.worldRanges()[0].indexCount, 12u) << "two planes of one layer share a draw";
  EXPECT_EQ(batch.worldRanges()[1].layer, 8);
  EXPECT_EQ(batch.worldRanges()[2].texture, icon);

  UiBatch frame;
  frame.AddQuad(plain);
  frame.Append(batch);
  EXPECT_EQ(frame.ranges().size(), 1u);
  ASSERT_EQ(frame.worldRanges().size(), 3u);
  EXPECT_EQ(frame.worldRanges()[2].firstIndex, 18u);
  // Four world quads have 16 vertices, so the last index is 15. The screen quad already in the
  // frame does not shift it, because world indices count world vertices.
  EXPECT_EQ(frame.worldIndices().back(), 15u);
  // The frame holds both screen and world geometry here, and clearing has to drop both.
  frame.Clear();
  EXPECT_TRUE(frame.empty());
}

}  // namespace
}  // namespace nf
