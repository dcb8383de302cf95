/*
 * Builds, copies and edits textures held in memory, and reads and writes them as image files.
 * Flat, Coverage and Cube each fill a blank Texture and finish by taking a new content id, and
 * LoadPng goes through Flat. That id stands for pixels and sampling settings together: copies and
 * setters take a new one, while a move hands the old one over and leaves the source empty with id
 * 0.
 */
#include "engine/render/texture.h"

#include <cassert>
#include <utility>

#include <stb_image.h>
#include <stb_image_write.h>

#include "engine/render/content_id.h"

namespace nf {

Texture Texture::Flat(std::string name, int width, int height, std::vector<std::uint8_t> rgba) {
  assert(width > 0 && height > 0);
  // The size must match exactly, since Pixel computes offsets from width and height without
  // looking at the buffer's length. The check is an assert, so the caller has to keep this rule in
  // builds without asserts.
  assert(rgba.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  Texture t;
  t.name_ = std::move(name);
  t.width_ = width;
  t.height_ = height;
  t.pixels_ = std::move(rgba);
  t.contentId_ = NextContentId();
  return t;
}

Texture Texture::Coverage(std::string name, int width, int height, std::vector<std::uint8_t> coverage) {
  assert(width > 0 && height > 0);
  assert(coverage.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  Texture t;
  t.name_ = std::move(name);
  t.format_ = TextureFormat::Coverage8;
  t.width_ = width;
  t.height_ = height;
  t.pixels_ = std::move(coverage);
  t.contentId_ = NextContentId();
  return t;
}

Result<Texture> Texture::Cube(std::string name, const std::array<Texture, kCubeFaces>& faces) {
  static constexpr const char* kFaceNames[kCubeFaces] = {"+X", "-X", "+Y", "-Y", "+Z", "-Z"};
  const int size = faces[0].width();
  for (int i = 0; i < kCubeFaces; ++i) {
    const Texture& face = faces[static_cast<std::size_t>(i)];
    // Face +X sets the size and is tested against it as well, which catches a +X that is not
    // square. An empty +X has size 0 and fails on empty().
    if (face.shape() != TextureShape::Flat || face.format() != TextureFormat::Rgba8 || face.empty() ||
        face.width() != size || face.height() != size) {
      return Result<Texture>::Error("cube map " + name + ": face " + kFaceNames[i] + " (" +
                                    face.name() + ") must be a square RGBA image of " +
                                    std::to_string(size) + " × " + std::to_string(size) +
                                    " pixels like face +X");
    }
  }
  Texture t;
  t.name_ = std::move(name);
  t.shape_ = TextureShape::Cube;
  t.width_ = size;
  t.height_ = size;
  // Appending in face order puts face f at byte f × size × size × 4, the layout Pixel relies on.
  for (const Texture& face : faces) t.pixels_.insert(t.pixels_.end(), face.pixels().begin(), face.pixels().end());
  // The cube gets its own sampling settings, whatever the faces had; clamping keeps samples at a
  // face's border from wrapping to its opposite side.
  t.wrap_ = TextureWrap::Clamp;
  t.filter_ = TextureFilter::Bilinear;
  t.contentId_ = NextContentId();
  return t;
}

Texture::Texture(const Texture& other)
    : name_(other.name_), shape_(other.shape_), format_(other.format_), width_(other.width_), height_(other.height_),
      pixels_(other.pixels_), wrap_(other.wrap_), filter_(other.filter_),
      contentId_(other.empty() ? 0 : NextContentId()) {}

Texture& Texture::operator=(const Texture& other) {
  // Copies into a temporary and moves that in, so a failed allocation leaves this texture
  // unchanged.
  if (this != &other) *this = Texture(other);
  return *this;
}

Texture::Texture(Texture&& other) noexcept
    : name_(std::move(other.name_)), shape_(other.shape_), format_(other.format_), width_(other.width_),
      height_(other.height_), pixels_(std::move(other.pixels_)), wrap_(other.wrap_),
      filter_(other.filter_), contentId_(other.contentId_) {
  // Resets the source through move assignment, so two textures do not end up sharing one id.
  other = Texture();
}

Texture& Texture::operator=(Texture&& other) noexcept {
  if (this != &other) {
    name_ = std::move(other.name_);
    shape_ = other.shape_;
    format_ = other.format_;
    width_ = other.width_;
    height_ = other.height_;
    pixels_ = std::move(other.pixels_);
    wrap_ = other.wrap_;
    filter_ = other.filter_;
    contentId_ = other.contentId_;
    other.name_.clear();
    other.shape_ = TextureShape::Flat;
    other.format_ = TextureFormat::Rgba8;
    other.width_ = 0;
    other.height_ = 0;
    other.pixels_.clear();
    other.contentId_ = 0;
  }
  return *this;
}

std::array<std::uint8_t, 4> Texture::Pixel(int x, int y, int face) const {
  assert(x >= 0 && x < width_ && y >= 0 && y < height_ && face >= 0 && face < faces());
  // Counts whole rows first, then pixels, then bytes: in a 4 × 4 RGBA cube, face 2 at (1, 3) is
  // ((2 × 4 + 3) × 4 + 1) × 4 = 180.
  std::size_t at = ((static_cast<std::size_t>(face) * static_cast<std::size_t>(height_) +
                     static_cast<std::size_t>(y)) * static_cast<std::size_t>(width_) +
                    static_cast<std::size_t>(x)) * static_cast<std::size_t>(bytesPerPixel());
  if (format_ == TextureFormat::Coverage8) return {255, 255, 255, pixels_[at]};
  return {pixels_[at], pixels_[at + 1], pixels_[at + 2], pixels_[at + 3]};
}

void Texture::SetWrap(TextureWrap wrap) {
  wrap_ = wrap;
  // The id changes even though the pixels do not, so anything cached under the old id is not
  // reused with the old setting. Setting the same value again also counts as a change.
  contentId_ = NextContentId();
}

void Texture::SetFilter(TextureFilter filter) {
  filter_ = filter;
  contentId_ = NextContentId();
}

Result<Texture> LoadPng(const std::filesystem::path& path) {
  int width = 0;
  int height = 0;
  int channels = 0;
  // The final 4 makes stb_image expand to RGBA; channels receives the file's own count, which is
  // not used.
  stbi_uc* data = stbi_load(path.string().c_str(), &width, &height, &channels, 4);
  if (data == nullptr) {
    return Result<Texture>::Error(path.string() + ": cannot read image (" + stbi_failure_reason() + ")");
  }
  std::vector<std::uint8_t> rgba(data, data + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  stbi_image_free(data);
  return Texture::Flat(path.filename().string(), width, height, std::move(rgba));
}

Status SavePng(const std::filesystem::path& path, int width, int height,
               const std::vector<std::uint8_t>& rgba) {
  assert(rgba.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  if (path.has_parent_path()) {
    std::error_code error;
    // The error is not examined here: if the folder could not be made, the write below fails and
    // reports it.
    std::filesystem::create_directories(path.parent_path(), error);
  }
  if (stbi_write_png(path.string().c_str(), width, height, 4, rgba.data(), width * 4) == 0) {
    return Status::Error(path.string() + ": cannot write PNG (is the folder writable?)");
  }
  return Status::Ok();
}

}  // namespace nf
