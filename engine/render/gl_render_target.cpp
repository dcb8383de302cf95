#include "engine/render/gl_render_target.h"

#include <string>

namespace nf {

GlRenderTarget::~GlRenderTarget() { Release(); }

void GlRenderTarget::Release() {
  if (framebuffer_ != 0) glDeleteFramebuffers(1, &framebuffer_);
  if (color_ != 0) glDeleteRenderbuffers(1, &color_);
  if (depth_ != 0) glDeleteRenderbuffers(1, &depth_);
  framebuffer_ = color_ = depth_ = sharedDepth_ = 0;
  size_ = glm::ivec2(0);
}

Status GlRenderTarget::Resize(glm::ivec2 size) {
  if (size == size_ && framebuffer_ != 0 && sharedDepth_ == 0) return Status::Ok();
  return Build(size, 0);
}

Status GlRenderTarget::Resize(glm::ivec2 size, const GlRenderTarget& depthOf) {
  const GLuint depth = depthOf.depth_;
  const bool fits = depth != 0 && depthOf.size_.x >= size.x && depthOf.size_.y >= size.y;
  const bool sharing = sharedDepth_ != 0 && sharedDepth_ == depth && sharedBuild_ == depthOf.builds_;
  if (size == size_ && framebuffer_ != 0 && (sharing || (sharedDepth_ == 0 && !fits))) return Status::Ok();
  // A framebuffer whose attachments differ in size is complete in GL 3.3 and GLES 3.0,
  // but a driver may still refuse it.
  if (fits && Build(size, depth)) {
    sharedBuild_ = depthOf.builds_;
    return Status::Ok();
  }
  return Build(size, 0);
}

Status GlRenderTarget::Build(glm::ivec2 size, GLuint sharedDepth) {
  Release();
  ++builds_;
  glGenRenderbuffers(1, &color_);
  glBindRenderbuffer(GL_RENDERBUFFER, color_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
  if (sharedDepth == 0) {
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
  }
  sharedDepth_ = sharedDepth;
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sharedDepth != 0 ? sharedDepth : depth_);
  GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    Release();
    return Status::Error("renderer: cannot make a " + std::to_string(size.x) + " × " + std::to_string(size.y) +
                         " framebuffer (GL status " + std::to_string(status) + ")");
  }
  size_ = size;
  return Status::Ok();
}

}  // namespace nf
