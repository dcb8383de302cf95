#include "engine/render/gl_ui_pass.h"

#include <cmath>
#include <cstddef>

#include "engine/render/gl_shaders.h"

namespace nf {

Result<std::unique_ptr<GlUiPass>> GlUiPass::Create() {
  Result<GlProgram> program = GlProgram::Build("UI/Default", glsl::kUiVertex, glsl::kUiFragment);
  if (!program) return program.status();
  std::unique_ptr<GlUiPass> pass(new GlUiPass());
  pass->program_ = std::move(*program);
  glUseProgram(pass->program_.id());
  pass->program_.BindSampler("uTexture", 0);
  pass->screenSize_ = pass->program_.Uniform("uScreenSize");
  glGenVertexArrays(1, &pass->vao_);
  glBindVertexArray(pass->vao_);
  glGenBuffers(1, &pass->vertexBuffer_);
  glBindBuffer(GL_ARRAY_BUFFER, pass->vertexBuffer_);
  glGenBuffers(1, &pass->indexBuffer_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, pass->indexBuffer_);
  const GLsizei stride = sizeof(UiVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(UiVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(UiVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(UiVertex, color)));
  glBindVertexArray(0);
  return Result<std::unique_ptr<GlUiPass>>(std::move(pass));
}

GlUiPass::~GlUiPass() {
  if (vao_ != 0) glDeleteVertexArrays(1, &vao_);
  if (vertexBuffer_ != 0) glDeleteBuffers(1, &vertexBuffer_);
  if (indexBuffer_ != 0) glDeleteBuffers(1, &indexBuffer_);
}

void GlUiPass::Draw(const UiBatch& batch, glm::ivec2 size, GlResources& resources, RenderStats& stats) {
  if (batch.empty()) return;
  glViewport(0, 0, size.x, size.y);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program_.id());
  glUniform2f(screenSize_, static_cast<float>(size.x), static_cast<float>(size.y));
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.vertices().size() * sizeof(UiVertex)),
               batch.vertices().data(), GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.indices().size() * sizeof(std::uint32_t)),
               batch.indices().data(), GL_STREAM_DRAW);
  glActiveTexture(GL_TEXTURE0);
  bool clipping = false;
  for (const UiDrawRange& range : batch.ranges()) {
    if (range.indexCount == 0) continue;
    if (range.clip) {
      // GL scissors count rows from the bottom.
      const ScreenRect& c = *range.clip;
      glEnable(GL_SCISSOR_TEST);
      glScissor(static_cast<GLint>(std::floor(c.x)), static_cast<GLint>(std::floor(static_cast<float>(size.y) - c.y - c.height)),
                static_cast<GLsizei>(std::ceil(c.width)), static_cast<GLsizei>(std::ceil(c.height)));
      clipping = true;
    } else if (clipping) {
      glDisable(GL_SCISSOR_TEST);
      clipping = false;
    }
    glBindTexture(GL_TEXTURE_2D, resources.Flat(range.texture.get()));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(range.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<std::size_t>(range.firstIndex) * sizeof(std::uint32_t)));
    ++stats.drawCalls;
  }
  if (clipping) glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
}

}  // namespace nf
