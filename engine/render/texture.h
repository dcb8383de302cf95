// A texture as plain data: RGBA8 pixels (or, for font atlases, one coverage byte a
// pixel), top row first, either one flat image or the six faces of a cube map, plus how
// it wraps and filters. PNG files and texture recipes make
// them; the renderer uploads each content id once. Colours are used as stored (no
// sRGB conversion anywhere in the pipeline).
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/status.h"

namespace nf {

enum class TextureShape {
  Flat,  // one image; texture coordinate (0, 0) is its bottom-left pixel
  Cube,  // six square faces, each upright as seen from inside the cube
};

enum class TextureWrap { Repeat, Clamp };

enum class TextureFormat {
  Rgba8,      // four bytes a pixel
  Coverage8,  // one byte a pixel: white, that byte its alpha (a quarter of the memory, for font atlases)
};

enum class TextureFilter {
  Point,      // nearest pixel, no mipmaps
  Bilinear,   // blends neighbouring pixels, no mipmaps (UI images, font atlases)
  Trilinear,  // bilinear plus blended mipmaps (surfaces seen at a slant or afar)
};

// Cube faces in GL's order: +X, -X, +Y, -Y, +Z, -Z.
inline constexpr int kCubeFaces = 6;

class Texture {
 public:
  Texture() = default;
  // `rgba` holds width × height pixels, four bytes each, top row first.
  static Texture Flat(std::string name, int width, int height, std::vector<std::uint8_t> rgba);
  // `coverage` holds width × height bytes, top row first: a flat white image whose alpha
  // they are.
  static Texture Coverage(std::string name, int width, int height, std::vector<std::uint8_t> coverage);
  // Six square faces of equal size and shape Flat, in GL's order (+X, -X, +Y, -Y, +Z, -Z).
  static Result<Texture> Cube(std::string name, const std::array<Texture, kCubeFaces>& faces);
  // Copies and moves count as new content: the renderer uploads them afresh.
  Texture(const Texture& other);
  Texture& operator=(const Texture& other);
  Texture(Texture&& other) noexcept;
  Texture& operator=(Texture&& other) noexcept;

  const std::string& name() const { return name_; }
  TextureShape shape() const { return shape_; }
  int width() const { return width_; }    // pixels (of one face for a cube)
  int height() const { return height_; }  // pixels (of one face for a cube)
  int faces() const { return shape_ == TextureShape::Cube ? kCubeFaces : 1; }
  TextureFormat format() const { return format_; }
  int bytesPerPixel() const { return format_ == TextureFormat::Rgba8 ? 4 : 1; }
  // All faces' pixels, one after another, each top row first, bytesPerPixel() each.
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  // RGBA of one pixel (a coverage pixel reads as white with its alpha); x from the left,
  // y from the top.
  std::array<std::uint8_t, 4> Pixel(int x, int y, int face = 0) const;
  TextureWrap wrap() const { return wrap_; }
  TextureFilter filter() const { return filter_; }
  void SetWrap(TextureWrap wrap);
  void SetFilter(TextureFilter filter);
  std::uint64_t contentId() const { return contentId_; }  // changes with every edit
  bool empty() const { return pixels_.empty(); }

 private:
  std::string name_;
  TextureShape shape_ = TextureShape::Flat;
  TextureFormat format_ = TextureFormat::Rgba8;
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> pixels_;
  TextureWrap wrap_ = TextureWrap::Repeat;
  TextureFilter filter_ = TextureFilter::Trilinear;
  std::uint64_t contentId_ = 0;
};

// Reads a PNG (any channel count becomes RGBA).
Result<Texture> LoadPng(const std::filesystem::path& path);
// Writes width × height RGBA pixels, top row first, as a PNG.
Status SavePng(const std::filesystem::path& path, int width, int height,
               const std::vector<std::uint8_t>& rgba);

}  // namespace nf
