// Draws the frame's UI batch: its screen UI over everything, in screen pixels, and its
// world-space UI inside each camera's view, depth-tested against the scene. One draw
// call per range of equal texture and clip (screen) or texture and layer (world).
// Internal to the renderer.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <memory>

#include "engine/core/math.h"
#include "engine/core/status.h"
#include "engine/render/gl_program.h"
#include "engine/render/gl_resources.h"
#include "engine/render/render_stats.h"
#include "engine/render/ui_batch.h"

namespace nf {

class GlUiPass {
 public:
  static Result<std::unique_ptr<GlUiPass>> Create();
  ~GlUiPass();
  GlUiPass(const GlUiPass&) = delete;
  GlUiPass& operator=(const GlUiPass&) = delete;

  // The screen UI, after every camera.
  void Draw(const UiBatch& batch, glm::ivec2 size, GlResources& resources, RenderStats& stats);
  // The world-space UI on the layers of `cullingMask`, within a camera's pass once its
  // meshes, sky and particles are drawn: the per-camera scene block must be bound. It
  // tests depth but writes none, blending over what lies behind it in the order added.
  void DrawWorld(const UiBatch& batch, std::uint32_t cullingMask, GlResources& resources, RenderStats& stats);

 private:
  GlUiPass() = default;
  GlProgram program_;
  GLint screenSize_ = -1;
  GLint coverage_ = -1;       // the screen program's uCoverage
  GLint worldCoverage_ = -1;  // the world program's uCoverage
  GLuint vao_ = 0;
  GLuint vertexBuffer_ = 0;
  GLuint indexBuffer_ = 0;
  GlProgram worldProgram_;
  GLuint worldVao_ = 0;
  GLuint worldVertexBuffer_ = 0;
  GLuint worldIndexBuffer_ = 0;
};

}  // namespace nf
