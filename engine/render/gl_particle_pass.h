// Draws the frame's particle batches for one camera as camera-facing instanced quads:
// alpha-blended batches first, farthest batch first and each sorted back to front, then
// additive ones, which need no order. Internal to the renderer.
#pragma once

#include <epoxy/gl.h>

#include <memory>
#include <span>
#include <vector>

#include "engine/core/status.h"
#include "engine/render/gl_program.h"
#include "engine/render/gl_resources.h"
#include "engine/render/gl_shaders.h"
#include "engine/render/render_frame.h"
#include "engine/render/render_stats.h"

namespace nf {

class GlParticlePass {
 public:
  static Result<std::unique_ptr<GlParticlePass>> Create();
  ~GlParticlePass();
  GlParticlePass(const GlParticlePass&) = delete;
  GlParticlePass& operator=(const GlParticlePass&) = delete;

  void Draw(std::span<const ParticleBatch> batches, Vector3 cameraPosition, std::uint32_t cullingMask,
            GlResources& resources, RenderStats& stats);

 private:
  GlParticlePass() = default;
  void DrawBatch(const ParticleBatch& batch, bool additive, Vector3 cameraPosition, GlResources& resources,
                 RenderStats& stats);

  GlProgram program_;
  GLint color_ = -1;
  GLint additive_ = -1;
  GLuint vao_ = 0;
  GLuint cornerBuffer_ = 0;
  GLuint instanceBuffer_ = 0;
  std::vector<glsl::ParticleInstance> instances_;
  std::vector<std::size_t> order_;
};

}  // namespace nf
