// The renderer's own framebuffer: an RGBA8 colour and (unless asked without) a 24-bit
// depth buffer of the frame's size. Drawing here rather than into the window keeps the
// last frame readable after the swap and whether or not the window is shown. Internal to
// the renderer.
#pragma once

#include <epoxy/gl.h>

#include "engine/core/math.h"
#include "engine/core/status.h"

namespace nf {

class GlRenderTarget {
 public:
  GlRenderTarget() = default;
  ~GlRenderTarget();
  GlRenderTarget(const GlRenderTarget&) = delete;
  GlRenderTarget& operator=(const GlRenderTarget&) = delete;

  // (Re)allocates the buffers when the size changed or the depth buffer is wanted or no
  // longer wanted; a driver refusal is an error.
  Status Resize(glm::ivec2 size, bool withDepth = true);
  // Lets go of the buffers (none are kept until the next Resize).
  void Release();
  GLuint framebuffer() const { return framebuffer_; }
  glm::ivec2 size() const { return size_; }

 private:
  GLuint framebuffer_ = 0;
  GLuint color_ = 0;
  GLuint depth_ = 0;  // 0 without depth
  glm::ivec2 size_{0};
};

}  // namespace nf
