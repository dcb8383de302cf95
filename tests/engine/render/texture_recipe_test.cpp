/*
 * Turns JSON recipes into textures and checks their pixels, size, shape and wrap, and that a bad
 * recipe is refused with a message naming the source and the field at fault. Tests that expect a
 * texture mostly go through Generate, while tests that expect an error call GenerateTexture
 * themselves to read its message. Rules shared by the seeded recipes run as one parameterised
 * suite over their names, and what is peculiar to one recipe has a test of its own. Pixels are
 * compared on the CPU, so no window is needed.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <nlohmann/json.hpp>

#include "engine/render/texture_recipes.h"

namespace nf {
namespace {

using nlohmann::json;

// Records a failure without stopping, since ASSERT cannot be used in a function that returns a
// value. The caller then goes on with an empty texture.
Texture Generate(const json& recipe) {
  Result<Texture> t = GenerateTexture(recipe, "test.json");
  EXPECT_TRUE(t.ok()) << (t.ok() ? "" : t.message());
  return t.ok() ? std::move(*t) : Texture();
}

// The bytes are promoted to int before they are added, so the sum cannot wrap: (128, 128, 128)
// gives 384 / 765, about 0.5. Alpha is left out.
float Luminance(std::array<std::uint8_t, 4> p) { return (p[0] + p[1] + p[2]) / (3.0f * 255.0f); }

class EveryRecipe : public ::testing::TestWithParam<const char*> {};

TEST_P(EveryRecipe, GivesTheSamePixelsForTheSameSeedAndOthersForAnother) {
  json recipe = {{"recipe", GetParam()}, {"size", 32}, {"seed", 7}};
  Texture a = Generate(recipe);
  Texture b = Generate(recipe);
  // Nothing but the seed changes, so a difference in the pixels can come from nowhere else.
  recipe["seed"] = 8;
  Texture c = Generate(recipe);
  // Two empty textures would also compare equal, so this has to hold before the pixels are
  // compared.
  ASSERT_FALSE(a.empty());
  EXPECT_EQ(a.width(), 32);
  EXPECT_EQ(a.pixels(), b.pixels());
  EXPECT_NE(a.pixels(), c.pixels());
}

TEST_P(EveryRecipe, RejectsAFieldItDoesNotHave) {
  Result<Texture> t = GenerateTexture({{"recipe", GetParam()}, {"colour", {1, 0, 0}}}, "walls.json");
  ASSERT_FALSE(t.ok());
  EXPECT_NE(t.message().find("walls.json: field \"colour\""), std::string::npos) << t.message();
}

TEST_P(EveryRecipe, AtASizeLimitIsMadeSmallButCheckedInFull) {
  Result<Texture> small = GenerateTexture({{"recipe", GetParam()}, {"size", 64}}, "walls.json", kMinTextureSize);
  ASSERT_TRUE(small.ok()) << small.message();
  EXPECT_EQ(small->width(), kMinTextureSize);
  // The limit would bring 5000 down as well, but the range check applies to the size as written,
  // so a mistake in the data is still reported when textures are made small.
  Result<Texture> tooLarge = GenerateTexture({{"recipe", GetParam()}, {"size", 5000}}, "walls.json", kMinTextureSize);
  ASSERT_FALSE(tooLarge.ok());
  EXPECT_NE(tooLarge.message().find("field \"size\""), std::string::npos) << tooLarge.message();
}

// The arrow is not listed because it refuses the seed that the first test of this suite passes.
INSTANTIATE_TEST_SUITE_P(Recipes, EveryRecipe, ::testing::Values("noise", "bricks", "planks", "bark", "fog", "sky"));

TEST(TextureRecipe, AnArrowPointsUpOnTransparency) {
  Texture arrow = Generate({{"recipe", "arrow"}, {"size", 32}, {"color", {1, 0, 0}}});
  ASSERT_EQ(arrow.width(), 32);
  auto alpha = [&](int x, int y) { return arrow.Pixel(x, y)[3]; };  // y from the top
  EXPECT_EQ(alpha(16, 26), 255) << "its base, across the bottom";
  EXPECT_EQ(alpha(4, 26), 255);
  EXPECT_EQ(alpha(16, 4), 255) << "near its tip, at the top centre";
  EXPECT_EQ(alpha(4, 4), 0) << "beside the tip";
  EXPECT_EQ(alpha(16, 31), 0) << "below the base";
  EXPECT_EQ(arrow.Pixel(16, 16)[0], 255);
  EXPECT_EQ(arrow.Pixel(16, 16)[1], 0) << "tinted by its colour";
  EXPECT_FALSE(GenerateTexture({{"recipe", "arrow"}, {"seed", 3}}, "hud.json").ok()) << "an arrow has no seed";
}

TEST(TextureRecipe, AnUnknownRecipeIsAnErrorNamingTheRecipeField) {
  Result<Texture> t = GenerateTexture({{"recipe", "marble"}, {"size", 64}}, "level3.json");
  ASSERT_FALSE(t.ok());
  EXPECT_NE(t.message().find("level3.json: field \"recipe\""), std::string::npos) << t.message();
  EXPECT_NE(t.message().find("marble"), std::string::npos) << t.message();
  // The request does not mention bricks, so the word can only come from a list of the known
  // recipes in the message.
  EXPECT_NE(t.message().find("bricks"), std::string::npos) << t.message();
}

TEST(TextureRecipe, AMissingRecipeFieldIsAnError) {
  Result<Texture> t = GenerateTexture({{"size", 64}}, "level3.json");
  ASSERT_FALSE(t.ok());
  EXPECT_NE(t.message().find("field \"recipe\" is missing"), std::string::npos) << t.message();
}

struct BadField {
  json recipe;
  const char* field;
};

// GoogleTest finds this by argument-dependent lookup and shows the recipe as JSON when a case
// fails.
void PrintTo(const BadField& c, std::ostream* os) { *os << c.recipe.dump(); }

class TextureRecipeBadField : public ::testing::TestWithParam<BadField> {};

TEST_P(TextureRecipeBadField, NamesTheField) {
  Result<Texture> t = GenerateTexture(GetParam().recipe, "x.json");
  ASSERT_FALSE(t.ok());
  EXPECT_NE(t.message().find(std::string("field \"") + GetParam().field + "\""), std::string::npos) << t.message();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextureRecipeBadField,
    ::testing::Values(BadField{{{"recipe", "noise"}, {"size", 3}}, "size"},
                      BadField{{{"recipe", "noise"}, {"size", "big"}}, "size"},
                      BadField{{{"recipe", "bricks"}, {"color", {1, 0}}}, "color"},
                      BadField{{{"recipe", "bricks"}, {"mortar", "#12345g"}}, "mortar"},
                      BadField{{{"recipe", "planks"}, {"color", {2, 0, 0}}}, "color"},
                      BadField{{{"recipe", "sky"}, {"moon", {0, 0, 0}}}, "moon"},
                      BadField{{{"recipe", "fog"}, {"seed", 1.5}}, "seed"}));

TEST(TextureRecipe, NoiseStaysBetweenItsTwoColours) {
  Texture t = Generate({{"recipe", "noise"}, {"size", 64}, {"color", "#204010"}, {"color2", "#408020"}});
  for (int y = 0; y < t.height(); ++y) {
    for (int x = 0; x < t.width(); ++x) {
      auto p = t.Pixel(x, y);
      // Green runs from 0x40 to 0x80 between the two colours; one step either way is left for
      // rounding.
      ASSERT_GE(p[1], 0x40 - 1);
      ASSERT_LE(p[1], 0x80 + 1);
      ASSERT_EQ(p[3], 255);
    }
  }
}

TEST(TextureRecipe, NoiseTilesSeamlessly) {
  // The last column continues into the first as smoothly as any neighbouring columns.
  Texture t = Generate({{"recipe", "noise"}, {"size", 64}, {"scale", 4}});
  float wrapStep = 0;
  float innerStep = 0;
  for (int y = 0; y < 64; ++y) {
    wrapStep += std::abs(Luminance(t.Pixel(63, y)) - Luminance(t.Pixel(0, y)));
    innerStep += std::abs(Luminance(t.Pixel(31, y)) - Luminance(t.Pixel(32, y)));
  }
  // The constant keeps the bound above zero when the inner columns happen to be almost equal.
  EXPECT_LT(wrapStep, innerStep * 3 + 0.05f);
}

TEST(TextureRecipe, BricksShowMortarBetweenCourses) {
  Texture t = Generate({{"recipe", "bricks"}, {"size", 64}, {"rows", 4}, {"columns", 2},
                        {"color", {0.8, 0.3, 0.2}}, {"color2", {0.8, 0.3, 0.2}}, {"mortar", {0.1, 0.1, 0.1}}});
  // Row 0 of the image lies on a course joint; the middle of a course is brick.
  EXPECT_LT(t.Pixel(20, 0)[0], 60);
  // Four courses in 64 pixels are 16 rows each, so row 8 is the middle of the first. Red is about
  // 204 in brick and 26 in mortar, and the limits 100 and 60 lie between.
  EXPECT_GT(t.Pixel(20, 8)[0], 100);
}

TEST(TextureRecipe, FogFadesToTransparentAtItsEdge) {
  Texture t = Generate({{"recipe", "fog"}, {"size", 64}});
  EXPECT_EQ(t.Pixel(0, 0)[3], 0);
  EXPECT_GT(t.Pixel(32, 32)[3], 100);
  EXPECT_EQ(t.wrap(), TextureWrap::Clamp);
}

TEST(TextureRecipe, SkyIsACubeMapDarkerOverheadThanAtTheHorizon) {
  // Stars are turned off because a bright one on a sampled pixel would upset the comparison.
  Texture t = Generate({{"recipe", "sky"}, {"size", 16}, {"stars", 0}, {"top", {0, 0, 0}}, {"horizon", {0.5, 0.5, 0.5}}});
  ASSERT_EQ(t.shape(), TextureShape::Cube);
  EXPECT_EQ(t.faces(), 6);
  // Face +Y (index 2) looks straight up; face +Z (index 4) has the horizon across its
  // middle, just below pixel row 7.
  EXPECT_LT(Luminance(t.Pixel(8, 8, 2)), 0.1f);
  EXPECT_GT(Luminance(t.Pixel(8, 7, 4)), 0.3f);
  // The upper half of a side face is sky above the horizon: darker towards the top.
  EXPECT_LT(Luminance(t.Pixel(8, 0, 4)), Luminance(t.Pixel(8, 7, 4)));
}

}  // namespace
}  // namespace nf
