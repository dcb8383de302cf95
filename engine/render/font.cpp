/*
 * Turns UTF-8 text into positioned glyph quads and a matching coverage atlas. Load reads a whole
 * font file and checks it before stb_truetype parses it in place. Layout and Measure share
 * BreakLines, which decodes the text, substitutes characters that cannot be drawn and wraps words;
 * Layout then looks each glyph up in the atlas that Bake makes once per size. BreakLines and Bake
 * each take the font's mutex themselves, so a caller must not hold it. The public methods clamp
 * the size first, and the private ones rely on that.
 */
#include "engine/render/font.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <unordered_map>
#include <utility>

#include <stb_truetype.h>

#include "engine/core/file_kind.h"

namespace nf {
namespace {

// Sizes below 1 are raised to this, so the font scale stays positive.
constexpr int kMinSize = 1;
constexpr int kMaxSize = 200;  // larger sizes would need atlases beyond 4096 pixels
constexpr std::uintmax_t kMaxFontFileBytes = 64u << 20;  // far beyond any real font

// Characters baked into every atlas: printable ASCII, Latin-1, and the punctuation and
// symbols UI text tends to use. Anything else shows as '?'.
constexpr char32_t kExtraCodepoints[] = {
    0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC,
    0x2190, 0x2191, 0x2192, 0x2193, 0x2605, 0x2665, 0x2713, 0x2715, 0x221E,
};

bool InBakedSet(char32_t cp) {
  if ((cp >= 32 && cp <= 126) || (cp >= 160 && cp <= 255)) return true;
  return std::find(std::begin(kExtraCodepoints), std::end(kExtraCodepoints), cp) != std::end(kExtraCodepoints);
}

// Must list exactly the characters InBakedSet accepts: Layout looks glyphs up with at(), which
// throws for a character that passed Resolve but was never baked.
std::vector<int> BakedSet() {
  std::vector<int> set;
  for (int cp = 32; cp <= 126; ++cp) set.push_back(cp);
  for (int cp = 160; cp <= 255; ++cp) set.push_back(cp);
  for (char32_t cp : kExtraCodepoints) set.push_back(static_cast<int>(cp));
  return set;
}

// UTF-8 to code points; a malformed sequence becomes U+FFFD (shown as '?').
std::vector<char32_t> Decode(std::string_view text) {
  std::vector<char32_t> out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    auto byte = static_cast<unsigned char>(text[i]);
    // The lead byte's high bits tell how many bytes follow, and -1 marks a byte that cannot start
    // a sequence. The test below also rejects a sequence cut off by the end of the text, so the
    // loop over the following bytes stays inside it.
    int extra = byte < 0x80 ? 0 : (byte >> 5) == 0x6 ? 1 : (byte >> 4) == 0xE ? 2 : (byte >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size()) {
      out.push_back(0xFFFD);
      i += 1;
      continue;
    }
    // The mask keeps the lead byte's payload bits. For C3 A9 one byte follows, so the mask is 0x1F
    // and leaves 3; shifting by 6 and adding 0x29 gives 0xE9, é.
    char32_t cp = extra == 0 ? byte : byte & (0x3F >> extra);
    bool valid = true;
    for (int k = 1; k <= extra; ++k) {
      auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      if ((next & 0xC0) != 0x80) {
        valid = false;
        break;
      }
      cp = (cp << 6) | (next & 0x3F);
    }
    if (!valid) {
      out.push_back(0xFFFD);
      // Skips just the lead byte, so a valid character right after a broken sequence is still
      // decoded.
      i += 1;
      continue;
    }
    out.push_back(cp);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

// TrueType numbers are big-endian whatever the machine. The caller makes sure that four bytes
// exist from `at`.
std::uint32_t ReadU32(const std::vector<unsigned char>& d, std::size_t at) {
  return (std::uint32_t{d[at]} << 24) | (std::uint32_t{d[at + 1]} << 16) | (std::uint32_t{d[at + 2]} << 8) | d[at + 3];
}

// stb_truetype trusts its input; check the table directory lies inside the file before
// handing it over, so a file that is not a font is refused instead of read past its end.
bool LooksLikeTrueType(const std::vector<unsigned char>& d) {
  if (d.size() < 12) return false;
  std::uint32_t tag = ReadU32(d, 0);
  if (tag != 0x00010000u && tag != 0x74727565u /* "true" */) return false;
  // The 12-byte header holds the table count in bytes 4 and 5, and a 16-byte entry per table
  // follows. With 10 tables the directory ends at byte 172, which must lie within the file before
  // any entry is read.
  std::size_t tables = (std::size_t{d[4]} << 8) | d[5];
  if (tables == 0 || 12 + tables * 16 > d.size()) return false;
  for (std::size_t i = 0; i < tables; ++i) {
    std::size_t entry = 12 + i * 16;
    // Both values are widened to 64 bits so that their sum cannot wrap round and pass the check
    // below.
    std::uint64_t offset = ReadU32(d, entry + 8);
    std::uint64_t length = ReadU32(d, entry + 12);
    if (offset + length > d.size()) return false;
  }
  return true;
}

}  // namespace

// The parsed font. `info` keeps pointing into `data`, so `data` must not be resized or replaced
// once stbtt_InitFont has run; moving the unique_ptr that holds an Impl leaves both in place.
struct Font::Impl {
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
  float ascent = 0;   // font units
  float descent = 0;  // font units, negative below the baseline
  float lineGap = 0;  // font units
  std::unordered_map<char32_t, int> glyphIndex;  // filled on first use of a code point

  // Maps the em square, not ascent to descent, to `size` pixels. Bake must use the same
  // convention, or advances and glyph images would disagree.
  float Scale(int size) const { return stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(size)); }

  // The code point drawn for `cp`: itself if the atlas holds it and the font has it.
  char32_t Resolve(char32_t cp) {
    // A tab is as wide as one space; there are no tab stops.
    if (cp == '\t') return ' ';
    if (InBakedSet(cp) && Index(cp) != 0) return cp;
    return '?';
  }
  // Writes to the cache on a miss, so it runs under the font's mutex. Index 0 means the font has
  // no such glyph, and that answer is cached too.
  int Index(char32_t cp) {
    auto found = glyphIndex.find(cp);
    if (found != glyphIndex.end()) return found->second;
    int index = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
    glyphIndex.emplace(cp, index);
    return index;
  }
};

// One laid-out line: code points with the pen position of each, from the line's start.
struct Font::Line {
  std::vector<std::pair<char32_t, float>> glyphs;
  float width = 0;  // up to the end of the last glyph that is not a space
};

struct Font::Baked {
  std::shared_ptr<const Texture> texture;
  int dimension = 0;
  std::unordered_map<char32_t, stbtt_packedchar> chars;
};

Result<std::shared_ptr<Font>> Font::Load(const std::filesystem::path& path) {
  using Loaded = Result<std::shared_ptr<Font>>;
  if (Status regular = CheckRegularFile(path); !regular) return regular;
  std::error_code sizeError;
  const std::uintmax_t size = std::filesystem::file_size(path, sizeError);
  if (sizeError) return Loaded::Error(path.string() + ": cannot read font file (" + sizeError.message() + ")");
  // Checked before the buffer is allocated, so an oversized file costs no memory. An empty file
  // passes here and fails later on the 12-byte header check.
  if (size > kMaxFontFileBytes) {
    return Loaded::Error(path.string() + ": is " + std::to_string(size) + " bytes; a font file may have at most " +
                         std::to_string(kMaxFontFileBytes));
  }
  // The whole file in one read: a font runs to most of a megabyte.
  auto impl = std::make_unique<Impl>();
  impl->data.resize(static_cast<std::size_t>(size));
  std::ifstream file(path, std::ios::binary);
  if (!file || !file.read(reinterpret_cast<char*>(impl->data.data()), static_cast<std::streamsize>(size))) {
    return Loaded::Error(path.string() + ": cannot read font file");
  }
  // The order matters: the directory check must pass before stb_truetype follows any offset in the
  // data.
  if (!LooksLikeTrueType(impl->data) || stbtt_InitFont(&impl->info, impl->data.data(), 0) == 0) {
    return Loaded::Error(path.string() + ": not a TrueType font");
  }
  int ascent = 0;
  int descent = 0;
  int lineGap = 0;
  stbtt_GetFontVMetrics(&impl->info, &ascent, &descent, &lineGap);
  impl->ascent = static_cast<float>(ascent);
  impl->descent = static_cast<float>(descent);
  impl->lineGap = static_cast<float>(lineGap);
  return std::shared_ptr<Font>(new Font(std::move(impl)));
}

Font::Font(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because destroying the unique_ptr members needs the full Impl and Baked types,
// which the header only declares.
Font::~Font() = default;

float Font::LineHeight(int size) const {
  size = std::clamp(size, kMinSize, kMaxSize);
  // Descent is negative, so subtracting it adds its depth. With ascent 1900, descent -500, no gap
  // and 2048 units to the em, size 16 gives 2400 / 128 = 18.75 pixels.
  return (impl_->ascent - impl_->descent + impl_->lineGap) * impl_->Scale(size);
}

// Expects a clamped size. A `wrapWidth` of 0 or less turns wrapping off, leaving '\n' as the only
// line break. The lock covers the whole walk because Resolve, advance and kern all go through the
// glyph cache.
std::vector<Font::Line> Font::BreakLines(std::string_view utf8, int size, float wrapWidth) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const float scale = impl_->Scale(size);
  // There is at least one line, so empty text still measures one line high, and a trailing '\n'
  // adds an empty line.
  std::vector<Line> lines(1);
  float pen = 0;
  char32_t previous = 0;
  auto advance = [&](char32_t cp) {
    int advanceWidth = 0;
    int bearing = 0;
    stbtt_GetGlyphHMetrics(&impl_->info, impl_->Index(cp), &advanceWidth, &bearing);
    return static_cast<float>(advanceWidth) * scale;
  };
  auto kern = [&](char32_t left, char32_t right) {
    if (left == 0) return 0.0f;
    return static_cast<float>(stbtt_GetGlyphKernAdvance(&impl_->info, impl_->Index(left), impl_->Index(right))) * scale;
  };
  auto newLine = [&]() {
    lines.emplace_back();
    pen = 0;
    previous = 0;
  };

  std::vector<char32_t> text = Decode(utf8);
  std::size_t i = 0;
  while (i < text.size()) {
    char32_t cp = text[i];
    if (cp == '\r') {
      ++i;
      continue;
    }
    if (cp == '\n') {
      newLine();
      ++i;
      continue;
    }
    cp = impl_->Resolve(cp);
    if (cp == ' ') {
      pen += kern(previous, cp);
      // Spaces move the pen but leave the line's width alone, so trailing spaces do not shift
      // centred or right-aligned text.
      lines.back().glyphs.emplace_back(cp, pen);
      pen += advance(cp);
      previous = cp;
      ++i;
      continue;
    }
    // A word: place it after the pen, and move it to a fresh line if it overflows.
    std::size_t end = i;
    while (end < text.size() && text[end] != ' ' && text[end] != '\t' && text[end] != '\n' && text[end] != '\r') ++end;
    std::vector<std::pair<char32_t, float>> word;
    float x = pen;
    char32_t last = previous;
    for (std::size_t k = i; k < end; ++k) {
      char32_t g = impl_->Resolve(text[k]);
      x += kern(last, g);
      word.emplace_back(g, x);
      x += advance(g);
      last = g;
    }
    // The width test keeps a word on a line that has no word yet, so an overlong word overflows
    // instead of leaving an empty line. With a wrap width of 100, a 60-pixel word, a 5-pixel space
    // and a 50-pixel word reach 115, so the second word moves down.
    if (wrapWidth > 0 && x > wrapWidth && lines.back().width > 0) {
      // Trailing spaces of the broken line stay out of its glyphs and width.
      while (!lines.back().glyphs.empty() && lines.back().glyphs.back().first == ' ') lines.back().glyphs.pop_back();
      newLine();
      x = 0;
      last = 0;
      // Positions are worked out afresh, since the first glyph no longer has a left neighbour to
      // kern against.
      for (auto& glyph : word) {
        x += kern(last, glyph.first);
        glyph.second = x;
        x += advance(glyph.first);
        last = glyph.first;
      }
    }
    for (const auto& glyph : word) lines.back().glyphs.push_back(glyph);
    pen = x;
    previous = last;
    lines.back().width = x;
    i = end;
  }
  return lines;
}

Vector2 Font::Measure(std::string_view utf8, int size, float wrapWidth) const {
  size = std::clamp(size, kMinSize, kMaxSize);
  std::vector<Line> lines = BreakLines(utf8, size, wrapWidth);
  float width = 0;
  for (const Line& line : lines) width = std::max(width, line.width);
  // Height counts full line heights, the gap of the last line included, just as Layout does when
  // it aligns the block.
  return {width, LineHeight(size) * static_cast<float>(lines.size())};
}

// The returned reference outlives the lock: each Baked sits behind its own pointer and is never
// removed from the map while the font lives.
const Font::Baked& Font::Bake(int size) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto found = baked_.find(size);
  if (found != baked_.end()) return *found->second;
  auto baked = std::make_unique<Baked>();
  std::vector<int> codepoints = BakedSet();
  std::vector<stbtt_packedchar> chars(codepoints.size());
  // Tries 256, 512 and so on up to 4096 and keeps the first square that holds the whole set.
  for (int dimension = 256; dimension <= 4096; dimension *= 2) {
    std::vector<std::uint8_t> coverage(static_cast<std::size_t>(dimension) * static_cast<std::size_t>(dimension));
    stbtt_pack_context pack;
    // Row stride 0 means tightly packed rows, and one pixel of padding keeps bilinear sampling
    // from picking up a neighbouring glyph.
    if (stbtt_PackBegin(&pack, coverage.data(), dimension, dimension, 0, 1, nullptr) == 0) break;
    stbtt_pack_range range{};
    // STBTT_POINT_SIZE selects em-based scaling, matching Impl::Scale.
    range.font_size = STBTT_POINT_SIZE(static_cast<float>(size));
    range.array_of_unicode_codepoints = codepoints.data();
    range.num_chars = static_cast<int>(codepoints.size());
    range.chardata_for_range = chars.data();
    int packed = stbtt_PackFontRanges(&pack, impl_->data.data(), 0, &range, 1);
    stbtt_PackEnd(&pack);
    // Zero means that some glyph did not fit, so this bitmap is dropped and the next size starts
    // from a blank one.
    if (packed == 0) continue;
    Texture texture = Texture::Coverage("font atlas " + std::to_string(size), dimension, dimension, std::move(coverage));
    texture.SetWrap(TextureWrap::Clamp);
    texture.SetFilter(TextureFilter::Bilinear);
    baked->texture = std::make_shared<const Texture>(std::move(texture));
    baked->dimension = dimension;
    // stb_truetype fills `chars` in the order of `codepoints`, so equal indices belong together.
    for (std::size_t k = 0; k < codepoints.size(); ++k) baked->chars.emplace(static_cast<char32_t>(codepoints[k]), chars[k]);
    break;
  }
  assert(baked->texture != nullptr);
  return *baked_.emplace(size, std::move(baked)).first->second;
}

std::shared_ptr<const Texture> Font::Atlas(int size) const {
  return Bake(std::clamp(size, kMinSize, kMaxSize)).texture;
}

TextLayout Font::Layout(std::string_view utf8, const TextStyle& style, const ScreenRect& rect) const {
  const int size = std::clamp(style.size, kMinSize, kMaxSize);
  std::vector<Line> lines = BreakLines(utf8, size, style.wrap ? rect.width : 0);
  // Comes after BreakLines has returned and released the mutex, which is not recursive.
  const Baked& baked = Bake(size);
  const float lineHeight = LineHeight(size);
  const float height = lineHeight * static_cast<float>(lines.size());
  float top = rect.y;
  // A block taller than the rectangle sticks out evenly: 30 pixels of text in a height of 20
  // starts 5 above the top.
  if (style.verticalAlign == TextVerticalAlign::Middle) top += (rect.height - height) * 0.5f;
  if (style.verticalAlign == TextVerticalAlign::Bottom) top += rect.height - height;
  const float ascent = impl_->ascent * impl_->Scale(size);
  const float dimension = static_cast<float>(baked.dimension);

  TextLayout layout;
  layout.atlas = baked.texture;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const Line& line = lines[n];
    float left = rect.x;
    if (style.align == TextAlign::Center) left += (rect.width - line.width) * 0.5f;
    if (style.align == TextAlign::Right) left += rect.width - line.width;
    // Whole-pixel pens keep the 1:1 atlas texels crisp.
    const float baseline = std::round(top + ascent + lineHeight * static_cast<float>(n));
    for (const auto& [cp, x] : line.glyphs) {
      if (cp == ' ') continue;
      const stbtt_packedchar& c = baked.chars.at(cp);
      // A glyph without pixels gets no quad, though its advance has already moved the glyphs after
      // it.
      if (c.x1 <= c.x0 || c.y1 <= c.y0) continue;
      // Rounds each glyph from its exact position, so rounding errors do not add up along the
      // line.
      float penX = std::round(left + x);
      PlacedGlyph glyph;
      glyph.topLeft = {penX + c.xoff, baseline + c.yoff};
      glyph.bottomRight = {penX + c.xoff2, baseline + c.yoff2};
      // The atlas is a Flat texture: rows run top first, v = 0 at its bottom.
      glyph.uvTopLeft = {static_cast<float>(c.x0) / dimension, 1 - static_cast<float>(c.y0) / dimension};
      // Atlas rows count down while v counts up: in a 256-pixel atlas, row 64 becomes v = 0.75.
      glyph.uvBottomRight = {static_cast<float>(c.x1) / dimension, 1 - static_cast<float>(c.y1) / dimension};
      layout.glyphs.push_back(glyph);
    }
  }
  return layout;
}

}  // namespace nf
