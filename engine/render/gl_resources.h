// GPU copies of meshes and textures, keyed by content id: each is uploaded the first
// time it is drawn and freed once it has gone undrawn for a while, so the scene never
// registers or releases anything. Internal to the renderer.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <unordered_map>

#include "engine/render/mesh.h"
#include "engine/render/texture.h"

namespace nf {

struct GpuMesh {
  GLuint vao = 0;
  GLuint vertexBuffer = 0;
  GLuint indexBuffer = 0;
  GLsizei indexCount = 0;
  GLenum indexType = GL_UNSIGNED_SHORT;
  std::uint64_t lastUsed = 0;
};

class GlResources {
 public:
  // Vertex attribute locations of the mesh programs' per-vertex inputs.
  static constexpr GLuint kPosition = 0;
  static constexpr GLuint kNormal = 1;
  static constexpr GLuint kUv = 2;

  GlResources();
  ~GlResources();
  GlResources(const GlResources&) = delete;
  GlResources& operator=(const GlResources&) = delete;

  // The mesh's vertex array (its instance attributes are the caller's to point).
  const GpuMesh& Mesh(const nf::Mesh& mesh);
  // A flat texture; none, or a cube map, gives plain white.
  GLuint Flat(const Texture* texture);
  // A cube map; none, or a flat texture, gives plain white.
  GLuint Cube(const Texture* texture);
  // Frees copies that went undrawn for kKeepFrames frames.
  void EndFrame();

 private:
  static constexpr std::uint64_t kKeepFrames = 300;
  struct GpuTexture {
    GLuint id = 0;
    std::uint64_t lastUsed = 0;
  };
  GLuint Upload(const Texture& texture);

  std::uint64_t frame_ = 0;
  std::unordered_map<std::uint64_t, GpuMesh> meshes_;
  std::unordered_map<std::uint64_t, GpuTexture> textures_;
  GLuint white_ = 0;
  GLuint whiteCube_ = 0;
};

}  // namespace nf
