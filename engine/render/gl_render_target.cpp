/*
 * Owns a framebuffer and its renderbuffers, which are created together in Resize and dropped
 * together in Release. Resize starts from Release whenever something differs, so the old image is
 * lost on a rebuild.
 */
#include "engine/render/gl_render_target.h"

#include <string>

namespace nf {

GlRenderTarget::~GlRenderTarget() { Release(); }

void GlRenderTarget::Release() {
  if (framebuffer_ != 0) glDeleteFramebuffers(1, &framebuffer_);
  if (color_ != 0) glDeleteRenderbuffers(1, &color_);
  if (depth_ != 0) glDeleteRenderbuffers(1, &depth_);
  // Zeroed names make a second Release harmless and force the next Resize to allocate.
  framebuffer_ = color_ = depth_ = 0;
  size_ = glm::ivec2(0);
}

Status GlRenderTarget::Resize(glm::ivec2 size, bool withDepth) {
  // The framebuffer test matters because a released target also has size 0 × 0. This return leaves
  // the framebuffer binding as it was, whereas a rebuild leaves the new framebuffer bound.
  if (size == size_ && framebuffer_ != 0 && (depth_ != 0) == withDepth) return Status::Ok();
  Release();
  glGenRenderbuffers(1, &color_);
  glBindRenderbuffer(GL_RENDERBUFFER, color_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
  if (withDepth) {
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
  }
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
  if (withDepth) glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    Release();
    return Status::Error("renderer: cannot make a " + std::to_string(size.x) + " × " + std::to_string(size.y) +
                         " framebuffer (GL status " + std::to_string(status) + ")");
  }
  // Recorded only once the framebuffer is complete, so a failed attempt is tried again on the next
  // call.
  size_ = size;
  return Status::Ok();
}

}  // namespace nf
