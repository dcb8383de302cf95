/*
 * Measures, wraps, lays out and bakes text with the default font, and checks how loading fails.
 * The FontTest cases share one font, loaded before the first of them and released after the last,
 * while the alignment cases load their own. Measure serves as the yardstick for Layout: glyph
 * positions are compared with the size it reports for the same text and size. Tolerances of a few
 * pixels stand where a glyph's quad need not touch the edge of its advance.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <filesystem>
#include <fstream>

#include "engine/render/font.h"

namespace nf {
namespace {

class FontTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Result<std::shared_ptr<Font>> loaded = Font::Load(Font::kDefaultPath);
    ASSERT_TRUE(loaded.ok()) << loaded.message();
    font_ = *loaded;
  }
  static void TearDownTestSuite() { font_.reset(); }
  // Static because gtest builds a new fixture object for each test; a plain member would force a
  // load per test.
  static std::shared_ptr<Font> font_;
};

std::shared_ptr<Font> FontTest::font_;

TEST_F(FontTest, MeasuresWiderTextWiderAndLargerSizesLarger) {
  Vector2 short14 = font_->Measure("Ammo", 14);
  Vector2 long14 = font_->Measure("Ammo 30 / 90", 14);
  // Twelve characters against four, so more than twice the width is a loose bound. Doubling the
  // size from 14 to 28 must double the width to within two pixels.
  Vector2 short28 = font_->Measure("Ammo", 28);
  EXPECT_GT(short14.x, 20);
  EXPECT_GT(long14.x, short14.x * 2);
  EXPECT_NEAR(short28.x, short14.x * 2, 2.0f);
  EXPECT_FLOAT_EQ(short14.y, font_->LineHeight(14));
  // DejaVu Sans lines are a little over one em apart.
  EXPECT_GT(font_->LineHeight(20), 20);
  EXPECT_LT(font_->LineHeight(20), 26);
}

TEST_F(FontTest, CountsLinesFromBreaksAndWrapping) {
  float line = font_->LineHeight(16);
  EXPECT_FLOAT_EQ(font_->Measure("one\ntwo\nthree", 16).y, 3 * line);
  // Empty text still takes the height of one line.
  EXPECT_FLOAT_EQ(font_->Measure("", 16).y, line);
  float oneLine = font_->Measure("the night is long and the fort is cold", 16).x;
  // Half the one-line width cannot hold the sentence, so it must break at least once, and no
  // resulting line may exceed the limit.
  Vector2 wrapped = font_->Measure("the night is long and the fort is cold", 16, oneLine / 2);
  EXPECT_LE(wrapped.x, oneLine / 2);
  EXPECT_GE(wrapped.y, 2 * line);
  // A word longer than the width overflows on a line of its own rather than vanish.
  Vector2 word = font_->Measure("unbreakable", 16, 10);
  EXPECT_FLOAT_EQ(word.x, font_->Measure("unbreakable", 16).x);
  EXPECT_FLOAT_EQ(word.y, line);
}

TEST_F(FontTest, TrailingSpacesOfAWrappedLineDoNotCount) {
  float a = font_->Measure("alpha", 16).x;
  // The limit leaves one pixel after "alpha", so "beta" moves to a second line. The five spaces
  // between them must not widen the first line, which leaves the wider of the two words as the
  // result.
  Vector2 wrapped = font_->Measure("alpha     beta", 16, a + 1);
  EXPECT_FLOAT_EQ(wrapped.x, std::max(a, font_->Measure("beta", 16).x));
}

TEST_F(FontTest, ShowsUnknownCharactersAsQuestionMarks) {
  // The three bytes must decode to one character: the width is that of one question mark, not
  // three.
  EXPECT_FLOAT_EQ(font_->Measure("\xE4\xB8\xAD", 16).x, font_->Measure("?", 16).x);  // a CJK ideograph
  EXPECT_FLOAT_EQ(font_->Measure("\xFF", 16).x, font_->Measure("?", 16).x);          // not UTF-8
  EXPECT_GT(font_->Measure("caf\xC3\xA9", 16).x, font_->Measure("caf", 16).x);       // Latin-1 é is baked
}

// With a rect 300 wide at x 100 and text 40 wide, 260 is free: a fraction of 0.5 puts the text's
// left edge at 100 + 130 = 230.
struct AlignCase {
  const char* name;
  TextAlign align;
  TextVerticalAlign vertical;
  float expectedLeft;  // fraction of the free width left of the text
  float expectedTop;   // fraction of the free height above the text
};

// gtest finds this by argument-dependent lookup and prints the case's name in place of its raw
// bytes.
void PrintTo(const AlignCase& c, std::ostream* os) { *os << c.name; }

class TextAlignment : public ::testing::TestWithParam<AlignCase> {};

TEST_P(TextAlignment, PlacesTheTextInsideItsRect) {
  Result<std::shared_ptr<Font>> font = Font::Load(Font::kDefaultPath);
  ASSERT_TRUE(font.ok());
  const ScreenRect rect{100, 50, 300, 120};
  TextStyle style;
  style.size = 24;
  style.align = GetParam().align;
  style.verticalAlign = GetParam().vertical;
  TextLayout layout = (*font)->Layout("HH", style, rect);
  // Must hold before front() is called below, which needs a glyph to exist.
  ASSERT_EQ(layout.glyphs.size(), 2u);
  ASSERT_NE(layout.atlas, nullptr);
  Vector2 size = (*font)->Measure("HH", 24);
  float left = layout.glyphs.front().topLeft.x;
  float top = layout.glyphs.front().topLeft.y;
  // "H" has a small side bearing and sits below the line's top by the ascent minus cap height.
  float expectedLeft = rect.x + (rect.width - size.x) * GetParam().expectedLeft;
  float expectedLineTop = rect.y + (rect.height - size.y) * GetParam().expectedTop;
  EXPECT_NEAR(left, expectedLeft, 4);
  EXPECT_GT(top, expectedLineTop);
  EXPECT_LT(top, expectedLineTop + size.y * 0.5f);
  for (const PlacedGlyph& g : layout.glyphs) {
    EXPECT_GE(g.topLeft.x, rect.x);
    EXPECT_LE(g.bottomRight.x, rect.x + rect.width);
    EXPECT_LT(g.uvTopLeft.x, g.uvBottomRight.x);
    EXPECT_GT(g.uvTopLeft.y, g.uvBottomRight.y);  // v runs up the atlas
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, TextAlignment,
                         ::testing::Values(AlignCase{"top left", TextAlign::Left, TextVerticalAlign::Top, 0, 0},
                                           AlignCase{"middle centre", TextAlign::Center, TextVerticalAlign::Middle, 0.5f, 0.5f},
                                           AlignCase{"bottom right", TextAlign::Right, TextVerticalAlign::Bottom, 1, 1}));

TEST_F(FontTest, LayoutAdvancesLikeMeasuring) {
  TextStyle style;
  style.size = 18;
  // The rect starts at x 0, so the last glyph's right edge can be compared directly with the
  // measured width.
  TextLayout layout = font_->Layout("WAVE 3", style, {0, 0, 500, 100});
  ASSERT_EQ(layout.glyphs.size(), 5u);  // the space has no glyph
  float measured = font_->Measure("WAVE 3", 18).x;
  EXPECT_NEAR(layout.glyphs.back().bottomRight.x, measured, 3);
}

TEST_F(FontTest, BakesOneAtlasPerSizeWithCoverageInAlpha) {
  std::shared_ptr<const Texture> a = font_->Atlas(16);
  // Compares pointers: asking again for a size must return the same texture, not an equal copy.
  EXPECT_EQ(font_->Atlas(16), a);
  EXPECT_NE(font_->Atlas(32), a);
  int covered = 0;
  for (int y = 0; y < a->height(); ++y) {
    // Alpha above 128 counts as covered, which leaves out the faint edges of glyphs.
    for (int x = 0; x < a->width(); ++x) covered += a->Pixel(x, y)[3] > 128 ? 1 : 0;
  }
  EXPECT_GT(covered, 1000);
  EXPECT_EQ(a->Pixel(0, 0)[0], 255);
  // One byte a pixel, not four: the title's atlas alone would hold 16 MiB as RGBA.
  EXPECT_EQ(a->format(), TextureFormat::Coverage8);
  EXPECT_EQ(a->pixels().size(), static_cast<std::size_t>(a->width()) * static_cast<std::size_t>(a->height()));
  // Sizes beyond the largest are drawn at the largest, whose atlas still holds every glyph.
  EXPECT_EQ(font_->Atlas(1000), font_->Atlas(200));
}

TEST(FontLoad, FailsWithTheFileNameForAMissingOrBrokenFile) {
  Result<std::shared_ptr<Font>> missing = Font::Load("/no/such/font.ttf");
  ASSERT_FALSE(missing.ok());
  EXPECT_NE(missing.message().find("/no/such/font.ttf"), std::string::npos);
  std::filesystem::path path = std::filesystem::temp_directory_path() / "nightfort_not_a_font.ttf";
  {
    // The inner block closes the stream, so the bytes are on disk before Load reads them.
    std::ofstream file(path, std::ios::binary);
    file << "this is a text file that claims to be a font, with enough bytes to be read";
  }
  Result<std::shared_ptr<Font>> broken = Font::Load(path);
  // Removed before the assertions, so a failing one leaves no file behind.
  std::filesystem::remove(path);
  ASSERT_FALSE(broken.ok());
  EXPECT_NE(broken.message().find("not a TrueType font"), std::string::npos) << broken.message();
  // A folder exists, so a check for existence alone would not refuse it.
  Result<std::shared_ptr<Font>> folder = Font::Load(std::filesystem::temp_directory_path());
  ASSERT_FALSE(folder.ok());
  EXPECT_NE(folder.message().find(std::filesystem::temp_directory_path().string()), std::string::npos);
}

}  // namespace
}  // namespace nf
