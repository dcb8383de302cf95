#include "engine/render/gl_resources.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <vector>

namespace nf {
namespace {

GLint WrapMode(TextureWrap wrap) { return wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE; }

// Only the trilinear filter reads mipmaps, so the other filters work with the base level alone.
void SetFilter(GLenum target, TextureFilter filter) {
  GLint mag = filter == TextureFilter::Point ? GL_NEAREST : GL_LINEAR;
  GLint min = filter == TextureFilter::Point      ? GL_NEAREST
              : filter == TextureFilter::Bilinear ? GL_LINEAR
                                                  : GL_LINEAR_MIPMAP_LINEAR;
  glTexParameteri(target, GL_TEXTURE_MAG_FILTER, mag);
  glTexParameteri(target, GL_TEXTURE_MIN_FILTER, min);
}

}  // namespace

GlResources::GlResources() {
  const std::array<std::uint8_t, 4> white = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white.data());
  SetFilter(GL_TEXTURE_2D, TextureFilter::Point);
  glGenTextures(1, &whiteCube_);
  glBindTexture(GL_TEXTURE_CUBE_MAP, whiteCube_);
  // All six faces must be given the same size and format, or the cube map is incomplete and cannot
  // be sampled.
  for (GLenum face = 0; face < kCubeFaces; ++face) {
    glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white.data());
  }
  SetFilter(GL_TEXTURE_CUBE_MAP, TextureFilter::Point);
}

GlResources::~GlResources() {
  for (auto& [id, mesh] : meshes_) {
    glDeleteVertexArrays(1, &mesh.vao);
    glDeleteBuffers(1, &mesh.vertexBuffer);
    glDeleteBuffers(1, &mesh.indexBuffer);
  }
  for (auto& [id, texture] : textures_) glDeleteTextures(1, &texture.id);
  glDeleteTextures(1, &white_);
  glDeleteTextures(1, &whiteCube_);
}

// The returned reference survives later insertions, since unordered_map does not move its
// elements, but not the sweep that erases the entry. Ask again each frame, which also keeps the
// entry alive.
const GpuMesh& GlResources::Mesh(const nf::Mesh& mesh) {
  // The content id alone decides a match, so altered geometry is uploaded again only under a
  // different id.
  auto found = meshes_.find(mesh.contentId());
  if (found != meshes_.end()) {
    found->second.lastUsed = frame_;
    return found->second;
  }
  GpuMesh gpu;
  gpu.lastUsed = frame_;
  gpu.indexCount = static_cast<GLsizei>(mesh.indices().size());
  glGenVertexArrays(1, &gpu.vao);
  // The attribute pointers and the index buffer binding made below are recorded in this vertex
  // array.
  glBindVertexArray(gpu.vao);
  glGenBuffers(1, &gpu.vertexBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices().size() * sizeof(Vertex)),
               mesh.vertices().data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(kPosition);
  glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<const void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(kNormal);
  glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<const void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(kUv);
  glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<const void*>(offsetof(Vertex, uv)));
  glGenBuffers(1, &gpu.indexBuffer);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
  // Sixteen-bit indices where they suffice: half the index memory to read per draw.
  if (mesh.vertices().size() <= 65536) {
    // With 65536 vertices the highest index is 65535, the largest that sixteen bits hold, so
    // narrowing loses nothing.
    std::vector<std::uint16_t> shortIndices(mesh.indices().begin(), mesh.indices().end());
    gpu.indexType = GL_UNSIGNED_SHORT;
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(shortIndices.size() * sizeof(std::uint16_t)),
                 shortIndices.data(), GL_STATIC_DRAW);
  } else {
    gpu.indexType = GL_UNSIGNED_INT;
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices().size() * sizeof(std::uint32_t)),
                 mesh.indices().data(), GL_STATIC_DRAW);
  }
  // Unbinding comes after the index upload because the vertex array remembers the element buffer,
  // and a later bind would otherwise replace it.
  glBindVertexArray(0);
  return meshes_.emplace(mesh.contentId(), gpu).first->second;
}

GLuint GlResources::Flat(const Texture* texture) {
  // White is the neutral factor where a shader multiplies the texel by a colour. These requests
  // never reach the map, so a texture that is empty now can still be uploaded later.
  if (texture == nullptr || texture->empty() || texture->shape() != TextureShape::Flat) return white_;
  auto found = textures_.find(texture->contentId());
  if (found != textures_.end()) {
    found->second.lastUsed = frame_;
    return found->second.id;
  }
  GLuint id = Upload(*texture);
  textures_.emplace(texture->contentId(), GpuTexture{id, frame_});
  return id;
}

// Works like Flat but accepts only cube maps; the shape test keeps a flat texture's id from being
// bound to the cube target.
GLuint GlResources::Cube(const Texture* texture) {
  if (texture == nullptr || texture->empty() || texture->shape() != TextureShape::Cube) return whiteCube_;
  auto found = textures_.find(texture->contentId());
  if (found != textures_.end()) {
    found->second.lastUsed = frame_;
    return found->second.id;
  }
  GLuint id = Upload(*texture);
  textures_.emplace(texture->contentId(), GpuTexture{id, frame_});
  return id;
}

// Creates the texture object and leaves it bound to its target on the active unit. The caller has
// to store the id, since nothing here records it.
GLuint GlResources::Upload(const Texture& texture) {
  const GLsizei w = texture.width();
  const GLsizei h = texture.height();
  const std::size_t row = static_cast<std::size_t>(w) * static_cast<std::size_t>(texture.bytesPerPixel());
  const bool coverage = texture.format() == TextureFormat::Coverage8;
  // Coverage goes into the red channel alone, and shaders that use it read it from there as alpha.
  const GLint internalFormat = coverage ? GL_R8 : GL_RGBA8;
  const GLenum format = coverage ? GL_RED : GL_RGBA;
  const std::size_t faceBytes = row * static_cast<std::size_t>(h);
  const GLenum target = texture.shape() == TextureShape::Cube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(target, id);
  // Rows are tightly packed, while GL by default expects each to start on a multiple of four
  // bytes. A coverage row three pixels wide takes 3 bytes, and GL would otherwise step 4.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (target == GL_TEXTURE_2D) {
    // GL's first row is the bottom one (v = 0); the data's first row is the top.
    std::vector<std::uint8_t> flipped(faceBytes);
    // With three rows, row 0 lands in row 2, row 1 stays put and row 2 lands in row 0.
    for (GLsizei y = 0; y < h; ++y) {
      std::memcpy(flipped.data() + static_cast<std::size_t>(h - 1 - y) * row,
                  texture.pixels().data() + static_cast<std::size_t>(y) * row, row);
    }
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, w, h, 0, format, GL_UNSIGNED_BYTE, flipped.data());
  } else {
    // Cube faces are addressed with their first row at the top, as stored.
    for (GLenum face = 0; face < kCubeFaces; ++face) {
      // Faces lie back to back in GL's face order. At 64 × 64 with four bytes per pixel a face
      // takes 16384 bytes, so face 2 starts at 32768.
      glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, internalFormat, w, h, 0, format, GL_UNSIGNED_BYTE,
                   texture.pixels().data() + faceBytes * face);
    }
  }
  glTexParameteri(target, GL_TEXTURE_WRAP_S, WrapMode(texture.wrap()));
  glTexParameteri(target, GL_TEXTURE_WRAP_T, WrapMode(texture.wrap()));
  if (target == GL_TEXTURE_CUBE_MAP) glTexParameteri(target, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
  SetFilter(target, texture.filter());
  // The mipmapped filter needs the full chain of levels, without which the texture would be
  // incomplete. This must follow the base level upload, from which the levels are made.
  if (texture.filter() == TextureFilter::Trilinear) glGenerateMipmap(target);
  return id;
}

void GlResources::EndFrame() {
  ++frame_;
  // The sweep runs on every sixtieth frame only, so an entry goes when it is 301 to 360 frames
  // old. One last used in frame 10 has age 290 at frame 300 and stays, then age 350 at frame 360
  // and is freed.
  if (frame_ % 60 != 0) return;
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    // The stamp is never ahead of the counter, so the unsigned subtraction cannot wrap.
    if (frame_ - it->second.lastUsed > kKeepFrames) {
      glDeleteVertexArrays(1, &it->second.vao);
      glDeleteBuffers(1, &it->second.vertexBuffer);
      glDeleteBuffers(1, &it->second.indexBuffer);
      // Erasing invalidates this iterator, so the loop continues from the one that erase returns.
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (frame_ - it->second.lastUsed > kKeepFrames) {
      glDeleteTextures(1, &it->second.id);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace nf
