/*
 * Turns particle quads into instanced draws. The layer mask and a shader test pick the batches,
 * which are split by blend mode and then go one at a time through a shared instance buffer. Create
 * records the vertex layout in a vertex array, so Draw only binds that array and sets program and
 * blend state before handing batches to DrawBatch. DrawBatch relies on that state and on the
 * filtering already done, and its scratch vectors are reused from batch to batch.
 */
#include "engine/render/gl_particle_pass.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <numeric>

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/shader_library.h"

namespace nf {
namespace {

// Returns null for a batch that is to be skipped. A batch that passes has a material and at least
// one quad, which MeanDistance2 and DrawBatch both count on.
const ShaderInfo* ParticleShader(const ParticleBatch& batch) {
  if (batch.material == nullptr || batch.quads.empty()) return nullptr;
  const ShaderInfo* shader = ShaderLibrary::Find(batch.material->shader);
  return shader != nullptr && shader->kind == ShaderKind::Particle ? shader : nullptr;
}

// Squared distance from the eye to the average quad position, enough for ordering without a square
// root. Quads at z 0 and 4 seen from z 10 average to 2, giving 64. An empty batch would divide by
// zero, so ParticleShader must have passed it first.
float MeanDistance2(const ParticleBatch& batch, Vector3 eye) {
  Vector3 sum(0);
  for (const ParticleQuad& q : batch.quads) sum += q.position;
  Vector3 d = sum / static_cast<float>(batch.quads.size()) - eye;
  return glm::dot(d, d);
}

}  // namespace

Result<std::unique_ptr<GlParticlePass>> GlParticlePass::Create() {
  Result<GlProgram> program = GlProgram::Build("Particles", glsl::kParticleVertex, glsl::kParticleFragment);
  if (!program) return program.status();
  std::unique_ptr<GlParticlePass> pass(new GlParticlePass());
  pass->program_ = std::move(*program);
  pass->program_.BindBlock("Scene", glsl::kSceneBinding);
  // BindSampler writes to the program in use, so this has to come before it.
  glUseProgram(pass->program_.id());
  pass->program_.BindSampler("uMainTex", 0);
  pass->color_ = pass->program_.Uniform("uColor");
  pass->additive_ = pass->program_.Uniform("uAdditive");

  // A strip of four corners: x right, y up as the camera sees it.
  constexpr std::array<float, 8> kCorners = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
  glGenVertexArrays(1, &pass->vao_);
  glBindVertexArray(pass->vao_);
  glGenBuffers(1, &pass->cornerBuffer_);
  glBindBuffer(GL_ARRAY_BUFFER, pass->cornerBuffer_);
  glBufferData(GL_ARRAY_BUFFER, sizeof(kCorners), kCorners.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
  glGenBuffers(1, &pass->instanceBuffer_);
  // Each attribute pointer captures the buffer bound here, so DrawBatch can refill this buffer
  // later without describing the layout again.
  glBindBuffer(GL_ARRAY_BUFFER, pass->instanceBuffer_);
  const GLsizei stride = sizeof(glsl::ParticleInstance);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(glsl::ParticleInstance, centerSize)));
  // A divisor of 1 advances the attribute once per quad rather than once per corner, so all four
  // corners read the same instance.
  glVertexAttribDivisor(1, 1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(glsl::ParticleInstance, color)));
  glVertexAttribDivisor(2, 1);
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(glsl::ParticleInstance, rotation)));
  glVertexAttribDivisor(3, 1);
  glBindVertexArray(0);
  return Result<std::unique_ptr<GlParticlePass>>(std::move(pass));
}

GlParticlePass::~GlParticlePass() {
  if (vao_ != 0) glDeleteVertexArrays(1, &vao_);
  if (cornerBuffer_ != 0) glDeleteBuffers(1, &cornerBuffer_);
  if (instanceBuffer_ != 0) glDeleteBuffers(1, &instanceBuffer_);
}

void GlParticlePass::Draw(std::span<const ParticleBatch> batches, Vector3 cameraPosition,
                          std::uint32_t cullingMask, GlResources& resources, RenderStats& stats) {
  std::vector<std::pair<float, const ParticleBatch*>> blended;
  std::vector<const ParticleBatch*> additive;
  for (const ParticleBatch& batch : batches) {
    // Only the low five bits of the layer choose the mask bit: layer 5 needs bit 32 of the mask's
    // value, and layer 37 tests that same bit.
    if (((cullingMask >> (static_cast<unsigned>(batch.layer) & 31u)) & 1u) == 0) continue;
    const ShaderInfo* shader = ParticleShader(batch);
    if (shader == nullptr) continue;
    if (shader->blend == BlendMode::Additive) {
      additive.push_back(&batch);
    } else {
      blended.emplace_back(MeanDistance2(batch, cameraPosition), &batch);
    }
  }
  if (blended.empty() && additive.empty()) return;
  // Equal distances keep their submission order, so tied batches do not swap places from one frame
  // to the next.
  std::stable_sort(blended.begin(), blended.end(), [](const auto& a, const auto& b) { return a.first > b.first; });

  glUseProgram(program_.id());
  glBindVertexArray(vao_);
  glActiveTexture(GL_TEXTURE0);
  // A strip is visible from either side this way, whichever winding its corners end up with on
  // screen.
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Particles leave the depth buffer alone, so one quad cannot hide another that is drawn after
  // it.
  glDepthMask(GL_FALSE);
  // Alpha has its own source factor so that coverage adds up properly: 0.5 drawn over 1 gives 0.5
  // + 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  for (const auto& [distance, batch] : blended) DrawBatch(*batch, false, cameraPosition, resources, stats);
  // The shader premultiplies additive colour by alpha and by the fog's share.
  glBlendFunc(GL_ONE, GL_ONE);
  for (const ParticleBatch* batch : additive) DrawBatch(*batch, true, cameraPosition, resources, stats);
  // These are fixed values, not the state found on entry: later code gets depth writes on,
  // blending off and culling on.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  glBindVertexArray(0);
}

void GlParticlePass::DrawBatch(const ParticleBatch& batch, bool additive, Vector3 cameraPosition,
                               GlResources& resources, RenderStats& stats) {
  order_.resize(batch.quads.size());
  // Sorting indices leaves the caller's quads untouched; additive batches keep the identity order.
  std::iota(order_.begin(), order_.end(), std::size_t{0});
  if (!additive) {
    auto distance2 = [&](std::size_t i) {
      Vector3 d = batch.quads[i].position - cameraPosition;
      return glm::dot(d, d);
    };
    std::stable_sort(order_.begin(), order_.end(),
                     [&](std::size_t a, std::size_t b) { return distance2(a) > distance2(b); });
  }
  instances_.clear();
  for (std::size_t i : order_) {
    const ParticleQuad& q = batch.quads[i];
    instances_.push_back({{q.position.x, q.position.y, q.position.z, q.size},
                          {q.color.r, q.color.g, q.color.b, q.color.a},
                          glm::radians(q.rotation)});
  }
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  // Respecifying the whole store for each batch lets the driver keep the old contents for draws
  // still pending.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(glsl::ParticleInstance)),
               instances_.data(), GL_STREAM_DRAW);
  glUniform4fv(color_, 1, glm::value_ptr(batch.material->color));
  glUniform1f(additive_, additive ? 1.0f : 0.0f);
  // Flat may upload and bind a texture of its own, but it runs before this bind takes effect. A
  // material without a texture gets white, which leaves the colours unchanged.
  glBindTexture(GL_TEXTURE_2D, resources.Flat(batch.material->mainTexture.get()));
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(instances_.size()));
  ++stats.drawCalls;
  stats.particles += static_cast<int>(instances_.size());
}

}  // namespace nf
