// The renderer's own framebuffer: an RGBA8 colour and a 24-bit depth buffer of the
// frame's size. Drawing here rather than into the window keeps the last frame readable
// after the swap and whether or not the window is shown. Internal to the renderer.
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

  // (Re)allocates the buffers when the size changed; a driver refusal is an error.
  Status Resize(glm::ivec2 size);
  // The same with the depth buffer of `depthOf` (at least as large, and kept until this
  // target is resized again) where the driver allows it: a scene drawn at a lower scale
  // then needs no depth of its own. Otherwise it gets its own.
  Status Resize(glm::ivec2 size, const GlRenderTarget& depthOf);
  GLuint framebuffer() const { return framebuffer_; }
  glm::ivec2 size() const { return size_; }

 private:
  void Release();
  // Builds the framebuffer with `sharedDepth`, or a depth buffer of its own for 0.
  Status Build(glm::ivec2 size, GLuint sharedDepth);
  GLuint framebuffer_ = 0;
  GLuint color_ = 0;
  GLuint depth_ = 0;        // its own depth buffer, or 0 while it uses another target's
  GLuint sharedDepth_ = 0;  // the other target's depth buffer it uses, or 0
  unsigned sharedBuild_ = 0;  // the other target's build it took the depth of
  unsigned builds_ = 0;       // times built: a rebuilt target's depth is another buffer
  glm::ivec2 size_{0};
};

}  // namespace nf
