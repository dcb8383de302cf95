// A TrueType font (DejaVu Sans by default) read with stb_truetype: text measuring and
// layout inside a rectangle with alignment and word wrap, and glyph atlases baked per
// pixel size as plain textures. Measuring needs no GL, so headless UI layout uses the
// same numbers the screen shows. The UI batch lays text out through this.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/status.h"
#include "engine/render/screen_rect.h"
#include "engine/render/texture.h"

namespace nf {

enum class TextAlign { Left, Center, Right };
enum class TextVerticalAlign { Top, Middle, Bottom };

// Where one glyph lands and which part of the atlas it shows.
struct PlacedGlyph {
  Vector2 topLeft{0};      // screen pixels from the top left
  Vector2 bottomRight{0};  // screen pixels from the top left
  Vector2 uvTopLeft{0};    // atlas texture coordinates of the glyph's top-left corner
  Vector2 uvBottomRight{0};
};

struct TextLayout {
  std::vector<PlacedGlyph> glyphs;    // in reading order; spaces have none
  std::shared_ptr<const Texture> atlas;  // the atlas the glyph UVs refer to
};

struct TextStyle {
  int size = 14;  // em size in pixels, 1–200 (larger sizes draw and measure as 200)
  TextAlign align = TextAlign::Left;
  TextVerticalAlign verticalAlign = TextVerticalAlign::Top;
  bool wrap = false;  // break lines between words to fit the rectangle's width
};

class Font {
 public:
  static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

  static Result<std::shared_ptr<Font>> Load(const std::filesystem::path& path);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Distance between the baselines of two lines, pixels.
  float LineHeight(int size) const;
  // Width of the widest line and the height of all lines, pixels. `wrapWidth` > 0 breaks
  // lines between words as layout does; a single word wider than that overflows.
  Vector2 Measure(std::string_view utf8, int size, float wrapWidth = 0) const;
  // Places the glyphs of `utf8` inside `rect` (may overflow it). Characters the atlas
  // does not hold show as '?'. Bakes the atlas of that size on first use.
  TextLayout Layout(std::string_view utf8, const TextStyle& style, const ScreenRect& rect) const;

  // The glyph atlas of one size (white, coverage in alpha), baked on first use.
  std::shared_ptr<const Texture> Atlas(int size) const;

 private:
  struct Impl;
  struct Line;
  struct Baked;
  explicit Font(std::unique_ptr<Impl> impl);
  std::vector<Line> BreakLines(std::string_view utf8, int size, float wrapWidth) const;
  const Baked& Bake(int size) const;

  std::unique_ptr<Impl> impl_;
  mutable std::mutex mutex_;  // guards the glyph cache in impl_ and the baked atlases
  mutable std::map<int, std::unique_ptr<Baked>> baked_;
};

}  // namespace nf
