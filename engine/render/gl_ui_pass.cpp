/*
 * Streams the UI batch's triangles into GL buffers and draws them range by range, with separate
 * programs, vertex arrays and buffers for screen and world UI. Create fixes what stays the same
 * between frames: samplers, block binding, constant uniforms and vertex layouts. Draw and
 * DrawWorld then follow one pattern: leave early if nothing would show, set the blend state,
 * upload the whole batch, draw the ranges in order, and put the state back. They restore fixed
 * values rather than saved ones, so the surrounding passes must expect blending off, and depth
 * testing, depth writes and culling on.
 */
#include "engine/render/gl_ui_pass.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "engine/render/gl_shaders.h"

namespace nf {
namespace {

// A vertex array over a vertex and an index buffer of `Vertex` (a UiVertex or a
// UiWorldVertex): position at 0, uv at 1, colour at 2.
template <class Vertex>
void MakeVertexArray(GLuint& vao, GLuint& vertexBuffer, GLuint& indexBuffer) {
  // Taken from the member's size so that one template serves both vertex types: a position of
  // three floats gives 12 / 4 = 3 components.
  constexpr GLint kPositionSize = sizeof(Vertex::position) / sizeof(float);
  glGenVertexArrays(1, &vao);
  glBindVertexArray(vao);
  glGenBuffers(1, &vertexBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
  glGenBuffers(1, &indexBuffer);
  // The vertex array records this binding, so it must happen while the array is bound. Upload
  // depends on it when it fills the index buffer without binding it.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
  const GLsizei stride = sizeof(Vertex);
  glEnableVertexAttribArray(0);
  // Each attribute call captures the buffer now bound to GL_ARRAY_BUFFER, so the vertex buffer has
  // to be bound before this point.
  glVertexAttribPointer(0, kPositionSize, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, color)));
  glBindVertexArray(0);
}

// Streams this frame's triangles into the bound vertex array's buffers.
template <class Vertex>
void Upload(GLuint vertexBuffer, const std::vector<Vertex>& vertices, const std::vector<std::uint32_t>& indices) {
  // The GL_ARRAY_BUFFER binding is not part of the vertex array's state, unlike the index
  // buffer's, so it is set again here.
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
  // Replacing the whole store lets the driver hand out fresh memory instead of waiting for earlier
  // draws that still read the old contents.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(), GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
               GL_STREAM_DRAW);
}

void DrawRange(std::uint32_t firstIndex, std::uint32_t indexCount, RenderStats& stats) {
  // With an index buffer bound, the last argument is a byte offset into it: firstIndex 6 starts at
  // byte 24.
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_INT,
                 reinterpret_cast<const void*>(static_cast<std::size_t>(firstIndex) * sizeof(std::uint32_t)));
  ++stats.drawCalls;
}

// Binds the range's texture and tells the program whether it holds coverage only.
void BindTexture(const Texture* texture, GLint coverageUniform, GlResources& resources) {
  glBindTexture(GL_TEXTURE_2D, resources.Flat(texture));
  // A null or empty texture counts as an ordinary colour texture, so the flag is 0 for it.
  const bool coverage = texture != nullptr && !texture->empty() && texture->format() == TextureFormat::Coverage8;
  glUniform1f(coverageUniform, coverage ? 1.0f : 0.0f);
}

// The layer is checked before the shift, because shifting a 32-bit value by a negative amount or
// by 32 or more is undefined. Layer 5 is seen when bit 5 of the mask, 0x20, is set.
bool SeenBy(const UiWorldRange& range, std::uint32_t cullingMask) {
  return range.indexCount > 0 && range.layer >= 0 && range.layer < 32 && ((cullingMask >> range.layer) & 1u) != 0;
}

}  // namespace

Result<std::unique_ptr<GlUiPass>> GlUiPass::Create() {
  Result<GlProgram> program = GlProgram::Build("UI/Default", glsl::kUiVertex, glsl::kUiFragment);
  if (!program) return program.status();
  // Both programs are built before any vertex array or buffer is generated, so a failed build
  // returns without leaving such objects behind.
  Result<GlProgram> worldProgram = GlProgram::Build("UI/World", glsl::kUiWorldVertex, glsl::kParticleFragment);
  if (!worldProgram) return worldProgram.status();
  std::unique_ptr<GlUiPass> pass(new GlUiPass());
  pass->program_ = std::move(*program);
  glUseProgram(pass->program_.id());
  pass->program_.BindSampler("uTexture", 0);
  pass->screenSize_ = pass->program_.Uniform("uScreenSize");
  pass->coverage_ = pass->program_.Uniform("uCoverage");
  pass->worldProgram_ = std::move(*worldProgram);
  pass->worldProgram_.BindBlock("Scene", glsl::kSceneBinding);
  // glUniform calls write to the program in use, so this one must be current before its constants
  // are set below.
  glUseProgram(pass->worldProgram_.id());
  pass->worldProgram_.BindSampler("uMainTex", 0);
  // The particle fragment stage's material uniforms: no tint, alpha blended.
  glUniform4f(pass->worldProgram_.Uniform("uColor"), 1, 1, 1, 1);
  // Uniform values stay with the program object, so setting them once here serves each later
  // DrawWorld.
  glUniform1f(pass->worldProgram_.Uniform("uAdditive"), 0);
  pass->worldCoverage_ = pass->worldProgram_.Uniform("uCoverage");
  MakeVertexArray<UiVertex>(pass->vao_, pass->vertexBuffer_, pass->indexBuffer_);
  MakeVertexArray<UiWorldVertex>(pass->worldVao_, pass->worldVertexBuffer_, pass->worldIndexBuffer_);
  return Result<std::unique_ptr<GlUiPass>>(std::move(pass));
}

// The GL context that owns these objects must still be current when the pass is destroyed.
GlUiPass::~GlUiPass() {
  for (GLuint vao : {vao_, worldVao_}) {
    if (vao != 0) glDeleteVertexArrays(1, &vao);
  }
  for (GLuint buffer : {vertexBuffer_, indexBuffer_, worldVertexBuffer_, worldIndexBuffer_}) {
    if (buffer != 0) glDeleteBuffers(1, &buffer);
  }
}

void GlUiPass::Draw(const UiBatch& batch, glm::ivec2 size, GlResources& resources, RenderStats& stats) {
  if (batch.indices().empty()) return;
  glViewport(0, 0, size.x, size.y);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that coverage accumulates: 0.5 over 0.5 gives 0.5 + 0.5 × 0.5 =
  // 0.75, where the colour factors would give 0.5.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program_.id());
  glUniform2f(screenSize_, static_cast<float>(size.x), static_cast<float>(size.y));
  glBindVertexArray(vao_);
  Upload(vertexBuffer_, batch.vertices(), batch.indices());
  glActiveTexture(GL_TEXTURE0);
  // Mirrors whether this method has the scissor test on, so it is switched off only on moving from
  // a clipped range to an unclipped one. It assumes the test is off on entry.
  bool clipping = false;
  for (const UiDrawRange& range : batch.ranges()) {
    if (range.indexCount == 0) continue;
    if (range.clip) {
      // GL scissors count rows from the bottom.
      const ScreenRect& c = *range.clip;
      glEnable(GL_SCISSOR_TEST);
      // The clip rectangle counts from the top: with a height of 720, a clip at y 100 that is 50
      // tall starts at row 720 - 100 - 50 = 570.
      glScissor(static_cast<GLint>(std::floor(c.x)), static_cast<GLint>(std::floor(static_cast<float>(size.y) - c.y - c.height)),
                static_cast<GLsizei>(std::ceil(c.width)), static_cast<GLsizei>(std::ceil(c.height)));
      clipping = true;
    } else if (clipping) {
      glDisable(GL_SCISSOR_TEST);
      clipping = false;
    }
    BindTexture(range.texture.get(), coverage_, resources);
    DrawRange(range.firstIndex, range.indexCount, stats);
  }
  // A scissor left on after a clipped last range would also restrict later draws and clears.
  if (clipping) glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
}

void GlUiPass::DrawWorld(const UiBatch& batch, std::uint32_t cullingMask, GlResources& resources, RenderStats& stats) {
  const std::vector<UiWorldRange>& ranges = batch.worldRanges();
  // Spares cameras that see no world UI the upload and state changes. An empty list also leaves
  // here.
  if (std::none_of(ranges.begin(), ranges.end(), [cullingMask](const UiWorldRange& r) { return SeenBy(r, cullingMask); })) {
    return;
  }
  // A panel is seen from both sides, and does not hide what is drawn after it.
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(worldProgram_.id());
  glBindVertexArray(worldVao_);
  // The whole batch is uploaded, hidden ranges included, because firstIndex counts from the start
  // of the batch's index list.
  Upload(worldVertexBuffer_, batch.worldVertices(), batch.worldIndices());
  glActiveTexture(GL_TEXTURE0);
  for (const UiWorldRange& range : ranges) {
    if (!SeenBy(range, cullingMask)) continue;
    BindTexture(range.texture.get(), worldCoverage_, resources);
    DrawRange(range.firstIndex, range.indexCount, stats);
  }
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  // glClear obeys the depth mask, so leaving it off would stop a later depth clear from taking
  // effect.
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
}

}  // namespace nf
