/*
 * Turns a JSON recipe into pixels. GenerateTexture picks a painter by the recipe's name and hands
 * it a RecipeReader; the painter asks for its fields one by one, calls Finish, and paints only if
 * that succeeds. A bad value does not stop the reading: the reader notes the error, returns the
 * fallback and lets Finish report it. Finish has to follow the last field read, because it takes a
 * key nobody asked for as unknown. The flat textures go through Paint, which calls a shader per
 * pixel, while the sky fills its cube faces itself. Random variation comes from hashing lattice
 * cells or ids with the seed.
 */
#include "engine/render/texture_recipes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"

namespace nf {
namespace {

// ---- Deterministic noise -------------------------------------------------------------
// Integer hashing only (unsigned arithmetic wraps by definition), so every platform
// produces the same pixels for a seed.

std::uint32_t Hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
  // Multiplication binds tighter than ^, so seed, x and y are each scaled by their own odd
  // constant before they are combined. The shifts and multiplies below then spread each input bit
  // over the word, so neighbouring cells get unrelated values.
  std::uint32_t h = seed * 0x9E3779B9u ^ x * 0x85EBCA6Bu ^ y * 0xC2B2AE35u;
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  return h;
}

float Hash01(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
  // Keeps the top 24 bits, which a float holds exactly, so the result is at least 0 and strictly
  // below 1. Books relies on that for its array index, and Sky for drawing no stars when the
  // fraction is 0.
  return static_cast<float>(Hash(x, y, seed) >> 8) / 16777216.0f;
}

// In C++ the remainder takes the sign of i, so the period is added and reduced again: Wrap(-1, 8)
// is -1 + 8 = 7, and Wrap(8, 8) is 0. The period must be positive.
std::uint32_t Wrap(int i, int period) { return static_cast<std::uint32_t>(((i % period) + period) % period); }

// A quintic ease from 0 to 1 whose first and second derivatives vanish at both ends, so
// neighbouring noise cells join without visible creases. Smooth(0.5) is 0.125 * 4 = 0.5.
float Smooth(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }

// Value noise on a lattice of periodX × periodY cells that repeats across [0, 1).
float ValueNoise(float u, float v, int periodX, int periodY, std::uint32_t seed) {
  float x = u * static_cast<float>(periodX);
  float y = v * static_cast<float>(periodY);
  int x0 = static_cast<int>(std::floor(x));
  int y0 = static_cast<int>(std::floor(y));
  float fx = Smooth(x - static_cast<float>(x0));
  float fy = Smooth(y - static_cast<float>(y0));
  // The four corners of the cell are hashed with wrapped coordinates. In the last of 8 columns, x0
  // + 1 = 8 wraps to 0, so the right edge blends into the left edge and the image tiles.
  float a = Hash01(Wrap(x0, periodX), Wrap(y0, periodY), seed);
  float b = Hash01(Wrap(x0 + 1, periodX), Wrap(y0, periodY), seed);
  float c = Hash01(Wrap(x0, periodX), Wrap(y0 + 1, periodY), seed);
  float d = Hash01(Wrap(x0 + 1, periodX), Wrap(y0 + 1, periodY), seed);
  return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

// Tileable fractal noise, 0–1: octaves of doubling frequency and halving weight.
float Fbm(float u, float v, int cellsX, int cellsY, int octaves, std::uint32_t seed) {
  float sum = 0;
  float weight = 0.5f;
  float total = 0;
  for (int o = 0; o < octaves; ++o) {
    // Shifting the cell counts keeps them whole, so each octave still repeats across the image.
    // The seed moves by 101 per octave so that the layers do not share one lattice of values.
    sum += ValueNoise(u, v, cellsX << o, cellsY << o, seed + static_cast<std::uint32_t>(o) * 101u) * weight;
    total += weight;
    weight *= 0.5f;
  }
  // Dividing by the summed weights brings the range back to 0–1 for any octave count: three
  // octaves weigh 0.5 + 0.25 + 0.125 = 0.875. At least one octave is needed, or this is 0 / 0.
  return sum / total;
}

// Floor rounds down for negative input too, so Fract(-0.25) is 0.75 and a coordinate pushed off
// the left edge comes back in from the right.
float Fract(float x) { return x - std::floor(x); }

// ---- Reading a recipe ------------------------------------------------------------------

// Reads typed fields with ranges, keeps the first error and knows which fields the
// recipe read, so that a misspelt field is reported instead of silently ignored.
class RecipeReader {
 public:
  // The JSON is held by reference and `where` as a view, so both must outlive the reader.
  RecipeReader(const nlohmann::json& data, std::string_view where, std::string_view recipe, int sizeLimit)
      : data_(data), where_(where), recipe_(recipe), sizeLimit_(sizeLimit) {
    // GenerateTexture has already read this key; without the entry Finish would report it as
    // unknown.
    used_.insert("recipe");
  }

  // The texture's "size", checked in full, then held to the reader's limit.
  int Size(int fallback) { return std::min(Int("size", fallback, 4, 2048), sizeLimit_); }

  int Int(const char* key, int fallback, int lo, int hi) {
    const nlohmann::json* value = Take(key);
    if (value == nullptr) return fallback;
    // A JSON float such as 8.0 is refused, not rounded. The range is tested on the 64-bit value,
    // before narrowing to int could change it.
    if (!value->is_number_integer() || value->get<std::int64_t>() < lo || value->get<std::int64_t>() > hi) {
      Fail(key, "must be an integer from " + std::to_string(lo) + " to " + std::to_string(hi));
      return fallback;
    }
    return value->get<int>();
  }

  float Float(const char* key, float fallback, float lo, float hi) {
    const nlohmann::json* value = Take(key);
    if (value == nullptr) return fallback;
    // Integers pass as numbers here. The limits are inclusive and are compared in double, before
    // the value is rounded to float.
    if (!value->is_number() || value->get<double>() < lo || value->get<double>() > hi) {
      Fail(key, "must be a number from " + Trim(lo) + " to " + Trim(hi));
      return fallback;
    }
    return value->get<float>();
  }

  std::uint32_t Seed() {
    const nlohmann::json* value = Take("seed");
    if (value == nullptr) return 1;
    if (!value->is_number_integer()) {
      Fail("seed", "must be an integer");
      return 1;
    }
    // Keeps the low 32 bits, so any integer is a valid seed: -1 becomes 0xFFFFFFFF, and 4294967297
    // gives the same picture as 1.
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(value->get<std::int64_t>()) & 0xFFFFFFFFu);
  }

  Color ColorField(const char* key, Color fallback) {
    const nlohmann::json* value = Take(key);
    if (value == nullptr) return fallback;
    std::optional<Color> parsed = ParseColor(*value);
    if (!parsed) {
      Fail(key, "must be a colour: [r, g, b], [r, g, b, a] with values 0–1, or \"#rrggbb\"");
      return fallback;
    }
    return *parsed;
  }

  std::optional<Vector3> Direction(const char* key) {
    const nlohmann::json* value = Take(key);
    // An absent direction is not an error. A malformed one also returns nothing, and only the
    // stored error tells the two apart, so callers must check Finish before trusting the result.
    if (value == nullptr) return std::nullopt;
    if (!value->is_array() || value->size() != 3 ||
        !std::all_of(value->begin(), value->end(), [](const nlohmann::json& v) { return v.is_number(); })) {
      Fail(key, "must be a direction [x, y, z]");
      return std::nullopt;
    }
    Vector3 d((*value)[0].get<float>(), (*value)[1].get<float>(), (*value)[2].get<float>());
    // Tested before normalizing, which would otherwise divide by a length of about zero. The unit
    // length matters to Sky, which compares dot products with a cosine.
    if (Magnitude(d) <= 1e-6f) {
      Fail(key, "must be a direction [x, y, z] that is not zero");
      return std::nullopt;
    }
    return Normalized(d);
  }

  // Every field was read: anything left over is a field this recipe does not have.
  Status Finish() {
    if (!error_) {
      // A bad value takes precedence over an unknown key. Since Take records keys that were absent
      // too, used_ is the full field list of the recipe: "seed" given to arrow fails with the
      // fields color, recipe, size, in the set's sorted order.
      for (auto it = data_.begin(); it != data_.end(); ++it) {
        if (used_.count(it.key()) == 0) {
          std::string known;
          for (const std::string& k : used_) known += (known.empty() ? "" : ", ") + k;
          Fail(it.key().c_str(), "is not a field of the " + recipe_ + " recipe (its fields: " + known + ")");
          break;
        }
      }
    }
    return error_ ? Status::Error(*error_) : Status::Ok();
  }

 private:
  const nlohmann::json* Take(const char* key) {
    // Recorded before the lookup, so an optional field that the data omits still counts as known.
    // A field written as JSON null is found and returned, so it fails the type check instead of
    // taking the fallback.
    used_.insert(key);
    auto it = data_.find(key);
    return it == data_.end() ? nullptr : &*it;
  }

  void Fail(const char* key, const std::string& expected) {
    // Later errors are dropped; the message is about the first field that failed in reading order.
    if (!error_) error_ = std::string(where_) + ": field \"" + key + "\" " + expected;
  }

  static std::string Trim(float v) {
    std::string s = std::to_string(v);
    // std::to_string writes six decimals, so 0.05 arrives as "0.050000" and leaves as "0.05". For
    // 30 the zeros are cut back to "30." and the dot goes next; the dot is what protects the zero
    // of 30 itself.
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
  }

  static std::optional<Color> ParseColor(const nlohmann::json& value) {
    if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
      // Alpha starts at 1, so a colour with three channels is opaque.
      Color c(0, 0, 0, 1);
      for (std::size_t i = 0; i < value.size(); ++i) {
        if (!value[i].is_number()) return std::nullopt;
        float channel = value[i].get<float>();
        if (channel < 0 || channel > 1) return std::nullopt;
        c[static_cast<int>(i)] = channel;
      }
      return c;
    }
    if (value.is_string()) {
      const std::string& s = value.get_ref<const std::string&>();
      if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return std::nullopt;
      Color c(0, 0, 0, 1);
      // Starts past the '#' and takes two digits per channel. In "#ff8000" the pairs are 255, 128
      // and 0, giving 1, about 0.502 and 0; nine characters carry a fourth pair for alpha.
      for (std::size_t i = 1, channel = 0; i < s.size(); i += 2, ++channel) {
        int byte = 0;
        for (std::size_t k = i; k < i + 2; ++k) {
          char ch = s[k];
          int digit = ch >= '0' && ch <= '9' ? ch - '0'
                      : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                      : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                               : -1;
          if (digit < 0) return std::nullopt;
          byte = byte * 16 + digit;
        }
        c[static_cast<int>(channel)] = static_cast<float>(byte) / 255.0f;
      }
      return c;
    }
    return std::nullopt;
  }

  const nlohmann::json& data_;
  std::string_view where_;
  std::string recipe_;
  std::set<std::string> used_;
  std::optional<std::string> error_;
  int sizeLimit_;
};

// ---- Pixels -----------------------------------------------------------------------------

std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// The index counts pixels, not bytes; each pixel takes four bytes in RGBA order.
void Put(std::vector<std::uint8_t>& pixels, std::size_t index, Color c) {
  pixels[index * 4 + 0] = ToByte(c.r);
  pixels[index * 4 + 1] = ToByte(c.g);
  pixels[index * 4 + 2] = ToByte(c.b);
  pixels[index * 4 + 3] = ToByte(c.a);
}

// Blends alpha along with the colour and does not clamp t, so callers keep it within 0–1.
Color Mix(Color a, Color b, float t) { return a + (b - a) * t; }
// Leaves alpha alone, so darkening or brightening a texel does not change its opacity.
Color Shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// Runs `shade(u, v)` for the centre of every pixel of a size × size image (u, v in [0, 1),
// v down the image).
template <class Shader>
Texture Paint(std::string name, int size, Shader shade) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // The half pixel puts the sample at the pixel's centre: a 4-pixel image samples 0.125,
      // 0.375, 0.625 and 0.875, evenly spaced across the repeat as well.
      float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size);
      float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size);
      Put(pixels, static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x), shade(u, v));
    }
  }
  return Texture::Flat(std::move(name), size, size, std::move(pixels));
}

Result<Texture> Noise(RecipeReader& r) {
  int size = r.Size(128);
  std::uint32_t seed = r.Seed();
  Color dark = r.ColorField("color", {0.25f, 0.25f, 0.25f, 1});
  Color light = r.ColorField("color2", {0.55f, 0.55f, 0.55f, 1});
  int cells = r.Int("scale", 8, 1, 64);
  int octaves = r.Int("octaves", 4, 1, 8);
  if (Status s = r.Finish(); !s) return s;
  return Paint("noise", size, [&](float u, float v) {
    float n = Fbm(u, v, cells, cells, octaves, seed);
    // Averaged octaves crowd around 0.5, so the contrast is stretched by 1.6 about that point.
    // Noise of 0.6 becomes 0.66, and values below 0.1875 or above 0.8125 reach the pure colours.
    return Mix(dark, light, std::clamp((n - 0.5f) * 1.6f + 0.5f, 0.0f, 1.0f));
  });
}

Result<Texture> Bricks(RecipeReader& r) {
  int size = r.Size(128);
  std::uint32_t seed = r.Seed();
  Color brick = r.ColorField("color", {0.42f, 0.40f, 0.38f, 1});
  Color brick2 = r.ColorField("color2", {0.30f, 0.29f, 0.28f, 1});
  Color mortar = r.ColorField("mortar", {0.16f, 0.15f, 0.14f, 1});
  int rows = r.Int("rows", 8, 1, 64);
  int columns = r.Int("columns", 4, 1, 64);
  float mortarWidth = r.Float("mortarWidth", 0.08f, 0, 0.5f);
  int grain = r.Int("scale", 16, 1, 64);
  if (Status s = r.Finish(); !s) return s;
  // Edge distances are measured in brick heights so mortar is equally thick both ways.
  float aspect = static_cast<float>(rows) / static_cast<float>(columns);
  return Paint("bricks", size, [&](float u, float v) {
    int row = static_cast<int>(std::floor(v * static_cast<float>(rows)));
    // Odd rows are shifted by half a brick, which lets across run past the last column. The half
    // brick at the right edge then has column equal to columns, and Wrap below gives it the tone
    // of its other half at the left edge.
    float stagger = (row % 2 == 1) ? 0.5f : 0.0f;
    float across = u * static_cast<float>(columns) + stagger;
    int column = static_cast<int>(std::floor(across));
    float fx = Fract(across);
    float fy = Fract(v * static_cast<float>(rows));
    float edge = std::min(std::min(fx, 1 - fx) * aspect, std::min(fy, 1 - fy));
    float grit = Fbm(u, v, grain, grain, 3, seed);
    // Each brick contributes half of the joint, so two neighbours together make the full
    // mortarWidth. At the default 0.08, pixels within 0.04 of an edge are mortar.
    if (edge < mortarWidth * 0.5f) return Shade(mortar, 0.8f + 0.4f * grit);
    // The altered seed keeps a brick's tone from following the grit noise. Being hashed per brick,
    // it is constant across its face.
    float tone = Hash01(Wrap(column, columns), Wrap(row, rows), seed ^ 0xB5u);
    Color c = Mix(brick, brick2, tone);
    // Worn edges: darker within a little of the mortar.
    float wear = std::clamp((edge - mortarWidth * 0.5f) / 0.08f, 0.0f, 1.0f);
    return Shade(c, (0.7f + 0.5f * grit) * (0.75f + 0.25f * wear));
  });
}

Result<Texture> Planks(RecipeReader& r) {
  int size = r.Size(128);
  std::uint32_t seed = r.Seed();
  Color light = r.ColorField("color", {0.36f, 0.24f, 0.14f, 1});
  Color dark = r.ColorField("color2", {0.20f, 0.13f, 0.07f, 1});
  Color gap = r.ColorField("gap", {0.06f, 0.04f, 0.02f, 1});
  int planks = r.Int("planks", 4, 1, 32);
  int grain = r.Int("grain", 24, 1, 128);
  if (Status s = r.Finish(); !s) return s;
  return Paint("planks", size, [&](float u, float v) {
    int board = static_cast<int>(std::floor(v * static_cast<float>(planks)));
    float fy = Fract(v * static_cast<float>(planks));
    // One butt joint per row of boards, at a place of its own.
    float joint = Hash01(Wrap(board, planks), 7, seed);
    // Distance to the joint measured around the repeat, at most 0.5. For u = 0.95 and a joint at
    // 0.05, Fract(1.4) - 0.5 is -0.1, so the distance is 0.1 and not 0.9.
    float fromJoint = std::abs(Fract(u - joint + 0.5f) - 0.5f);
    // This is 0.6 of a pixel expressed in board heights. Tying it to the image size keeps seams
    // about a pixel wide at any resolution; 128 pixels and 4 planks give 0.01875.
    float seamWidth = 0.6f / static_cast<float>(size) * static_cast<float>(planks);
    if (fy < seamWidth * 1.5f || fromJoint * static_cast<float>(planks) < seamWidth) return gap;
    // Two cells along the board against grain * planks down the image stretch the noise into long
    // streaks. Adding the joint shifts the pattern by a different amount for each board, so the
    // grain does not run straight on from one to the next.
    float streaks = Fbm(Fract(u + joint), v, 2, grain * planks, 3, seed + 17u);
    // The sine turns smooth noise into contour-like bands, about six cycles over the full noise
    // range, scaled to 0–1.
    float lines = 0.5f + 0.5f * std::sin(streaks * 40.0f);
    float tone = 0.85f + 0.3f * Hash01(Wrap(board, planks), 3, seed);
    return Shade(Mix(dark, light, 0.35f + 0.65f * lines * streaks), tone);
  });
}

Result<Texture> Bark(RecipeReader& r) {
  int size = r.Size(128);
  std::uint32_t seed = r.Seed();
  Color ridge = r.ColorField("color", {0.26f, 0.20f, 0.14f, 1});
  Color furrow = r.ColorField("color2", {0.08f, 0.06f, 0.05f, 1});
  int ridges = r.Int("ridges", 10, 1, 64);
  if (Status s = r.Finish(); !s) return s;
  return Paint("bark", size, [&](float u, float v) {
    float warp = Fbm(u, v, 4, 4, 2, seed + 5u) - 0.5f;
    // The warp moves the lookup sideways by at most 0.075 of the image, which bends the ridges.
    // Many cells across and only two down make them run vertically.
    float n = Fbm(Fract(u + warp * 0.15f), v, ridges, 2, 4, seed);
    // Folds the noise so that 0.5 is the top of a ridge and both extremes are furrows: 0.5 gives
    // 1, 0.25 and 0.75 give 0.5. The power below then narrows the crests.
    float crest = 1 - std::abs(2 * n - 1);
    float fine = Fbm(u, v, 32, 32, 2, seed + 9u);
    return Shade(Mix(furrow, ridge, std::pow(crest, 1.5f)), 0.8f + 0.4f * fine);
  });
}

Result<Texture> Books(RecipeReader& r) {
  int size = r.Size(128);
  std::uint32_t seed = r.Seed();
  Color board = r.ColorField("color", {0.30f, 0.20f, 0.11f, 1});
  Color back = r.ColorField("back", {0.04f, 0.03f, 0.02f, 1});
  const std::array<Color, 3> spines = {r.ColorField("spine", {0.45f, 0.08f, 0.06f, 1}),
                                       r.ColorField("spine2", {0.10f, 0.20f, 0.12f, 1}),
                                       r.ColorField("spine3", {0.42f, 0.32f, 0.16f, 1})};
  Color band = r.ColorField("band", {0.75f, 0.6f, 0.25f, 1});
  int shelves = r.Int("shelves", 4, 1, 16);
  int books = r.Int("books", 24, 2, 128);
  if (Status s = r.Finish(); !s) return s;
  // Each shelf: a board along its foot and a row of spines of uneven width and height
  // standing on it, dark back wall showing above the shorter ones.
  constexpr float kBoard = 0.12f;  // share of a shelf's height taken by its board
  return Paint("books", size, [&](float u, float fromTop) {
    int shelf = static_cast<int>(std::floor(fromTop * static_cast<float>(shelves)));
    float fy = Fract(fromTop * static_cast<float>(shelves));  // 0 at the shelf's top, 1 at its foot
    if (fy > 1 - kBoard) return Shade(board, 0.8f + 0.3f * Fbm(u, fromTop, 16, 16, 2, seed));
    // A random offset per shelf keeps the spines from lining up from shelf to shelf. A book cut by
    // the right edge wraps to the same id at the left, so it continues there.
    float across = u * static_cast<float>(books) + Hash01(Wrap(shelf, shelves), 11, seed);
    int book = static_cast<int>(std::floor(across));
    float fx = Fract(across);
    // Shelves number at most 16, below the factor 31, so no two books share an id. The second
    // argument to Hash01 then draws separate values for height, spine colour and brightness from
    // that id.
    std::uint32_t id = Wrap(book, books) * 31u + Wrap(shelf, shelves);
    float height = 0.55f + 0.4f * Hash01(id, 5, seed);  // of the space above the board
    // The book's head, measured down from the shelf's top. A height of 0.75 gives 0.88 * 0.25 =
    // 0.22, so the wall shows above that line; the first 6% of each slot is a dark gap between
    // spines.
    float top = (1 - kBoard) * (1 - height);
    if (fy < top || fx < 0.06f) return back;
    // Hash01 stays below 1, so the product stays below 3 and the cast yields 0, 1 or 2.
    Color spine = spines[static_cast<std::size_t>(Hash01(id, 9, seed) * 2.999f)];
    float place = (fy - top) / std::max(1e-3f, 1 - kBoard - top);  // 0 at the book's head
    if (std::abs(place - 0.18f) < 0.03f || std::abs(place - 0.8f) < 0.03f) spine = band;
    float round = 0.7f + 0.3f * std::sin(fx * 3.14159f);
    return Shade(spine, round * (0.75f + 0.5f * Hash01(id, 13, seed)));
  });
}

Result<Texture> Fog(RecipeReader& r) {
  int size = r.Size(128);
  std::uint32_t seed = r.Seed();
  Color color = r.ColorField("color", {0.7f, 0.7f, 0.75f, 1});
  int cells = r.Int("scale", 4, 1, 32);
  if (Status s = r.Finish(); !s) return s;
  Texture t = Paint("fog", size, [&](float u, float v) {
    // Scaled so that 1 is the middle of an image edge; the corners lie further out and are clamped
    // to full transparency.
    float d = Magnitude(Vector3(u - 0.5f, v - 0.5f, 0)) * 2;
    float fall = std::clamp(1 - d, 0.0f, 1.0f);
    float puff = 0.55f + 0.45f * Fbm(u, v, cells, cells, 4, seed);
    // Only alpha varies. Keeping the colour constant under transparent pixels means filtering at
    // the rim does not blend in another tint. Halfway out, fall is 0.5 and alpha is a quarter of
    // its peak before the puff is applied.
    return Color(color.r, color.g, color.b, color.a * fall * fall * puff);
  });
  // With repeat wrapping, bilinear samples at the border would blend in the opposite edge.
  t.SetWrap(TextureWrap::Clamp);
  t.SetFilter(TextureFilter::Bilinear);
  return t;
}

// Direction through pixel (s, t) of a cube face, both in [-1, 1] with t down the image,
// following GL's cube map face layout (each face upright seen from inside).
Vector3 CubeDirection(int face, float s, float t) {
  // One component is always 1 or -1, so the result is not unit length and callers must normalize
  // it. The centre of face 2, for example, is (0, 1, 0), straight up.
  switch (face) {
    case 0: return {1, -t, -s};
    case 1: return {-1, -t, s};
    case 2: return {s, 1, t};
    case 3: return {s, -1, -t};
    case 4: return {s, -t, 1};
    default: return {-s, -t, -1};
  }
}

Result<Texture> Arrow(RecipeReader& r) {
  int size = r.Size(64);
  Color color = r.ColorField("color", {1, 1, 1, 1});
  if (Status s = r.Finish(); !s) return s;
  const float edge = 1.5f / static_cast<float>(size);  // a pixel and a half of soft edge
  Texture t = Paint("arrow", size, [&](float u, float fromTop) {
    // A solid triangle from a base across the bottom to its tip at the top centre.
    const float v = 1 - fromTop;
    constexpr float kBase = 0.1f;
    constexpr float kTip = 0.95f;
    constexpr float kHalfBase = 0.42f;
    const float halfWidth = kHalfBase * (kTip - v) / (kTip - kBase);
    // The smallest margin to the sides, base and tip: positive inside the triangle, negative
    // outside. The side margin is measured horizontally, not at right angles to the slope.
    const float inside = std::min({halfWidth - std::abs(u - 0.5f), v - kBase, kTip - v});
    // Exactly on the outline inside is 0 and coverage 0.5; the ramp reaches 0 and 1 half of `edge`
    // to either side.
    const float coverage = std::clamp(inside / edge + 0.5f, 0.0f, 1.0f);
    return Color(color.r, color.g, color.b, color.a * coverage);
  });
  t.SetWrap(TextureWrap::Clamp);
  t.SetFilter(TextureFilter::Bilinear);
  return t;
}

Result<Texture> Sky(RecipeReader& r) {
  int size = r.Size(256);
  std::uint32_t seed = r.Seed();
  Color top = r.ColorField("top", {0.01f, 0.012f, 0.03f, 1});
  Color horizon = r.ColorField("horizon", {0.07f, 0.075f, 0.11f, 1});
  Color bottom = r.ColorField("bottom", {0.02f, 0.02f, 0.025f, 1});
  float stars = r.Float("stars", 0.002f, 0, 0.05f);
  Color starColor = r.ColorField("starColor", {0.85f, 0.88f, 1.0f, 1});
  std::optional<Vector3> moon = r.Direction("moon");
  Color moonColor = r.ColorField("moonColor", {0.85f, 0.85f, 0.78f, 1});
  float moonSize = r.Float("moonSize", 4, 0.5f, 30);
  if (Status s = r.Finish(); !s) return s;
  // moonSize is the full width in degrees, so the disc's edge lies at half of it. The default 4
  // gives cos 2°, about 0.9994.
  float moonCos = std::cos(glm::radians(moonSize * 0.5f));
  std::array<Texture, kCubeFaces> faces;
  for (int face = 0; face < kCubeFaces; ++face) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4);
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        float s = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2 - 1;
        float t = (static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2 - 1;
        Vector3 d = Normalized(CubeDirection(face, s, t));
        // The square root makes the colour change fastest near the horizon: at d.y = 0.25 the
        // blend is already halfway.
        Color c = d.y >= 0 ? Mix(horizon, top, std::sqrt(d.y)) : Mix(horizon, bottom, std::sqrt(-d.y));
        // Numbers the rows through all faces, so each face gets its own stars: row 10 of face 2 at
        // size 256 is 522.
        std::uint32_t cell = static_cast<std::uint32_t>(face * size + y);
        if (d.y > 0.05f && Hash01(static_cast<std::uint32_t>(x), cell, seed) < stars) {
          // A separate seed is needed: the hash that placed the star is below `stars`, at most
          // 0.05, and would make them all equally dim. Stars also fade near the horizon, reaching
          // full strength from d.y = 0.25.
          float twinkle = 0.3f + 0.7f * Hash01(static_cast<std::uint32_t>(x), cell, seed + 1u);
          c = Mix(c, starColor, twinkle * std::min(1.0f, d.y * 4));
        }
        if (moon) {
          float facing = Dot(d, *moon);
          // Without the max, the even power would raise a second glow opposite the moon.
          float glow = std::pow(std::max(facing, 0.0f), 64.0f) * 0.25f;
          c += Color(moonColor.r, moonColor.g, moonColor.b, 0) * glow;
          if (facing > moonCos) {
            // Goes from 0 at the disc's edge to 1 a sixth of the way in, measured in cosine, for a
            // soft rim. Drawn after the stars, the disc covers them.
            float rim = std::clamp((facing - moonCos) / (1 - moonCos) * 6, 0.0f, 1.0f);
            c = Mix(c, moonColor, rim);
          }
        }
        // Alpha given in any of the sky's colours is discarded here; the faces are opaque.
        c.a = 1;
        Put(pixels, static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x), c);
      }
    }
    faces[static_cast<std::size_t>(face)] = Texture::Flat("sky", size, size, std::move(pixels));
  }
  return Texture::Cube("sky", faces);
}

}  // namespace

Result<Texture> GenerateTexture(const nlohmann::json& recipe, std::string_view where, int sizeLimit) {
  static constexpr const char* kRecipes = "noise, bricks, planks, bark, books, fog, arrow, sky";
  // Checked first because the key lookups here and the key() calls in Finish need an object.
  if (!recipe.is_object()) {
    return Result<Texture>::Error(std::string(where) + ": a texture recipe must be a JSON object");
  }
  auto field = recipe.find("recipe");
  if (field == recipe.end() || !field->is_string()) {
    return Result<Texture>::Error(std::string(where) + ": field \"recipe\" is missing; expected one of " + kRecipes);
  }
  const std::string& name = field->get_ref<const std::string&>();
  // A limit below 4, even zero or negative, is raised to 4, so painters never get an empty image.
  RecipeReader reader(recipe, where, name, std::max(sizeLimit, kMinTextureSize));
  // A new recipe needs a branch here and its name in kRecipes, which both error messages print.
  if (name == "noise") return Noise(reader);
  if (name == "bricks") return Bricks(reader);
  if (name == "planks") return Planks(reader);
  if (name == "bark") return Bark(reader);
  if (name == "books") return Books(reader);
  if (name == "fog") return Fog(reader);
  if (name == "arrow") return Arrow(reader);
  if (name == "sky") return Sky(reader);
  return Result<Texture>::Error(std::string(where) + ": field \"recipe\" is \"" + name +
                                "\"; expected one of " + kRecipes);
}

}  // namespace nf
