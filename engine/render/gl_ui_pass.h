// Draws the frame's UI batch over everything, in screen pixels, one draw call per range
// of equal texture and clip. Internal to the renderer.
#pragma once

#include <epoxy/gl.h>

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

  void Draw(const UiBatch& batch, glm::ivec2 size, GlResources& resources, RenderStats& stats);

 private:
  GlUiPass() = default;
  GlProgram program_;
  GLint screenSize_ = -1;
  GLuint vao_ = 0;
  GLuint vertexBuffer_ = 0;
  GLuint indexBuffer_ = 0;
};

}  // namespace nf
