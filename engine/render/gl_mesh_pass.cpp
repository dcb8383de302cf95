/*
 * Turns the frame's items into instanced draws for one camera. Prepare filters the items, sorts
 * them, builds runs and uploads one instance buffer; DrawOpaque and DrawBlended then replay the
 * runs through DrawRuns. Both run lists index the same buffer and point into the items given to
 * Prepare, so those items must live until the draws are done, and a second Prepare replaces what
 * the first one left. A current OpenGL context is needed throughout.
 */
#include "engine/render/gl_mesh_pass.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>

#include <glm/gtc/type_ptr.hpp>

namespace nf {
namespace {

// Instance attribute locations (see glsl::kMeshVertex).
constexpr GLuint kWorldColumn0 = 3;
// The world matrix takes four locations, 3 to 6, one per column, so the lights come next.
constexpr GLuint kLights = 7;

// Share of the camera's height that the bounds' sphere covers, the measure of how much
// mesh detail shows.
float HeightShare(const Bounds& bounds, float distance2, float focalScale) {
  const float radius = glm::length(bounds.extents);
  const float distance = std::sqrt(distance2);
  // At a given distance half the view's height is distance / focalScale, so this is the radius
  // over that. Radius 1 at distance 10 with focalScale 1.73 gives about 0.17. A camera inside or
  // on the sphere gets infinity, which also avoids dividing by zero.
  return distance > radius ? radius * focalScale / distance : std::numeric_limits<float>::infinity();
}

float Glossiness(const Material& material) { return std::clamp(material.GetFloat("_Glossiness", 0), 0.0f, 1.0f); }

}  // namespace

// All mesh programs share one vertex shader, so a single instance layout serves them all. OpenGL
// ignores uniform calls at location -1, so a program may lack some of these uniforms.
Result<GlMeshPass::MeshProgram> GlMeshPass::BuildProgram(const char* name, std::string_view fragment) {
  Result<GlProgram> built = GlProgram::Build(name, glsl::kMeshVertex, fragment);
  if (!built) return built.status();
  MeshProgram p;
  p.program = std::move(*built);
  p.program.BindBlock("Scene", glsl::kSceneBinding);
  glUseProgram(p.program.id());
  p.program.BindSampler("uMainTex", 0);
  p.color = p.program.Uniform("uColor");
  p.emission = p.program.Uniform("uEmission");
  p.texTransform = p.program.Uniform("uTexTransform");
  p.worldUv = p.program.Uniform("uWorldUv");
  p.gloss = p.program.Uniform("uGloss");
  return p;
}

Result<std::unique_ptr<GlMeshPass>> GlMeshPass::Create() {
  std::unique_ptr<GlMeshPass> pass(new GlMeshPass());
  Result<MeshProgram> lit = BuildProgram("Standard", glsl::kLitFragment);
  if (!lit) return lit.status();
  pass->lit_ = std::move(*lit);
  // The same fragment text with GLOSSY defined; DrawRuns picks this program when a material's
  // clamped glossiness is above 0.
  Result<MeshProgram> glossy = BuildProgram("Standard (glossy)", "#define GLOSSY\n" + std::string(glsl::kLitFragment));
  if (!glossy) return glossy.status();
  pass->litGlossy_ = std::move(*glossy);
  Result<MeshProgram> unlit = BuildProgram("Unlit", glsl::kUnlitFragment);
  if (!unlit) return unlit.status();
  pass->unlit_ = std::move(*unlit);
  glGenBuffers(1, &pass->instanceBuffer_);
  return Result<std::unique_ptr<GlMeshPass>>(std::move(pass));
}

GlMeshPass::~GlMeshPass() {
  // The buffer is still 0 if Create gave up on a failed program.
  if (instanceBuffer_ != 0) glDeleteBuffers(1, &instanceBuffer_);
}

void GlMeshPass::Prepare(std::span<const PreparedItem> items, const Frustum& frustum, Vector3 cameraPosition,
                         float focalScale, std::uint32_t cullingMask, RenderStats& stats) {
  opaque_.clear();
  blended_.clear();
  for (const PreparedItem& p : items) {
    // The layer's low five bits choose a mask bit: layer 3 needs bit 3, and layer 35 would use the
    // same one. Items masked out here are not counted as culled.
    if (((cullingMask >> (static_cast<unsigned>(p.item->layer) & 31u)) & 1u) == 0) continue;
    if (!frustum.Intersects(p.worldBounds)) {
      ++stats.itemsCulled;
      continue;
    }
    Vector3 offset = p.worldBounds.center - cameraPosition;
    const float distance2 = glm::dot(offset, offset);
    Visible v{&p, &p.item->mesh->DetailFor(HeightShare(p.worldBounds, distance2, focalScale)), distance2};
    (p.shader->blend == BlendMode::Opaque ? opaque_ : blended_).push_back(v);
  }
  // Opaque: one run per material and mesh, nearer instances first within a run, and
  // runs ordered by their nearest instance (below), so that early depth rejection skips
  // as many hidden pixels as batching allows: shading, not geometry, is what costs.
  std::sort(opaque_.begin(), opaque_.end(), [](const Visible& a, const Visible& b) {
    const Material* x = a.prepared->item->material.get();
    const Material* y = b.prepared->item->material.get();
    // std::less gives unrelated pointers a consistent order, which a plain < does not promise.
    // Only the grouping matters here, and these keys must stay the ones SameRun compares.
    if (x != y) return std::less<const Material*>{}(x, y);
    if (a.mesh->contentId() != b.mesh->contentId()) return a.mesh->contentId() < b.mesh->contentId();
    return a.distance2 < b.distance2;
  });
  // Blended: farthest first, so nearer surfaces blend over farther ones.
  std::stable_sort(blended_.begin(), blended_.end(),
                   [](const Visible& a, const Visible& b) { return a.distance2 > b.distance2; });

  // Cleared once for both groups: the opaque instances go in first and the blended ones are
  // appended after them.
  instances_.clear();
  BuildRuns(opaque_, opaqueRuns_);
  // Moves only the runs. Their instances stay put, because each run carries its own first index.
  std::stable_sort(opaqueRuns_.begin(), opaqueRuns_.end(),
                   [](const Run& a, const Run& b) { return a.nearest2 < b.nearest2; });
  // These runs are not sorted again, as that would break the back-to-front order. Items A, A, B, A
  // therefore give three runs, not two.
  BuildRuns(blended_, blendedRuns_);
  if (instances_.empty()) return;
  GLsizeiptr bytes = static_cast<GLsizeiptr>(instances_.size() * sizeof(glsl::Instance));
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  // Growth at least doubles the store: with 1000 bytes held, a need of 1200 gives 2000 and a need
  // of 5000 gives 5000. It never shrinks.
  if (bytes > instanceCapacity_) instanceCapacity_ = std::max<GLsizeiptr>(bytes, instanceCapacity_ * 2);
  // A fresh store each camera, so the driver need not wait for draws still reading the old.
  glBufferData(GL_ARRAY_BUFFER, instanceCapacity_, nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, instances_.data());
}

bool GlMeshPass::SameRun(const Run& run, const Visible& v) {
  return run.first->item->material.get() == v.prepared->item->material.get() &&
         run.mesh->contentId() == v.mesh->contentId();
}

// Joins neighbours only, so the caller's sort decides how well items batch. It appends to
// `instances_` without clearing it; A, A, B on an empty list gives a run of two from index 0 and a
// run of one from index 2.
void GlMeshPass::BuildRuns(const std::vector<Visible>& visible, std::vector<Run>& runs) {
  runs.clear();
  for (const Visible& v : visible) {
    const PreparedItem& p = *v.prepared;
    glsl::Instance instance;
    std::memcpy(instance.world, glm::value_ptr(p.item->world), sizeof(instance.world));
    instance.lights[0] = p.lights[0];
    instance.lights[1] = p.lights[1];
    instances_.push_back(instance);
    if (!runs.empty() && SameRun(runs.back(), v)) {
      ++runs.back().count;
    } else {
      // The first instance's distance is the nearest for opaque runs, which are sorted that way;
      // blended runs are never ordered by it.
      runs.push_back({&p, v.mesh, static_cast<GLint>(instances_.size() - 1), 1, v.distance2});
    }
  }
}

void GlMeshPass::DrawOpaque(GlResources& resources, RenderStats& stats) {
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  DrawRuns(opaqueRuns_, resources, stats);
}

void GlMeshPass::DrawBlended(GlResources& resources, RenderStats& stats) {
  if (blendedRuns_.empty()) return;
  glEnable(GL_BLEND);
  // Blended surfaces leave the depth buffer alone, so one cannot hide another drawn after it.
  // Depth writes are turned back on below for whatever draws next.
  glDepthMask(GL_FALSE);
  DrawRuns(blendedRuns_, resources, stats);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

// Tracks the GL state it has set, so that runs sharing a program or material skip the repeated
// calls.
void GlMeshPass::DrawRuns(const std::vector<Run>& runs, GlResources& resources, RenderStats& stats) {
  const MeshProgram* current = nullptr;
  const Material* currentMaterial = nullptr;
  // Starting from Opaque makes the first blended run set its blend function, whatever was left
  // from before.
  BlendMode currentBlend = BlendMode::Opaque;
  bool cullingOn = true;
  glEnable(GL_CULL_FACE);
  glActiveTexture(GL_TEXTURE0);
  for (const Run& run : runs) {
    const PreparedItem& p = *run.first;
    const Material& material = *p.item->material;
    const MeshProgram* program = &unlit_;
    if (p.shader->kind == ShaderKind::Lit) program = Glossiness(material) > 0 ? &litGlossy_ : &lit_;
    if (program != current) {
      glUseProgram(program->program.id());
      current = program;
      // Uniform values belong to the program object, so a switch of program forces the material's
      // values to be sent again.
      currentMaterial = nullptr;
    }
    if (&material != currentMaterial) {
      currentMaterial = &material;
      glUniform4fv(program->color, 1, glm::value_ptr(material.color));
      glUniform3fv(program->emission, 1, glm::value_ptr(Vector3(material.emissionColor)));
      glUniform4f(program->texTransform, material.textureScale.x, material.textureScale.y, material.textureOffset.x,
                  material.textureOffset.y);
      glUniform1f(program->worldUv, material.worldSpaceUv ? 1.0f : 0.0f);
      glUniform1f(program->gloss, Glossiness(material));
      glBindTexture(GL_TEXTURE_2D, resources.Flat(p.shader->textured ? material.mainTexture.get() : nullptr));
      // Equality means the state is wrong: two-sided with culling on, or one-sided with it off.
      if (material.twoSided == cullingOn) {
        cullingOn = !material.twoSided;
        if (cullingOn) {
          glEnable(GL_CULL_FACE);
        } else {
          glDisable(GL_CULL_FACE);
        }
      }
      if (p.shader->blend != currentBlend) {
        currentBlend = p.shader->blend;
        if (currentBlend == BlendMode::Additive) {
          glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        } else {
          // Alpha has its own factors so that coverage builds up: 0.5 over 0.5 gives 0.75, where
          // the colour factors would give 0.5.
          glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        }
      }
    }
    const GpuMesh& mesh = resources.Mesh(*run.mesh);
    glBindVertexArray(mesh.vao);
    // Each attribute pointer records the buffer bound at the time of the call, so the instance
    // buffer must be bound before the pointers are set.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // The draw call takes no first instance, so the attributes are pointed at the run's own start
    // instead.
    const std::size_t base = static_cast<std::size_t>(run.firstInstance) * sizeof(glsl::Instance);
    for (GLuint column = 0; column < 4; ++column) {
      glEnableVertexAttribArray(kWorldColumn0 + column);
      glVertexAttribPointer(kWorldColumn0 + column, 4, GL_FLOAT, GL_FALSE, sizeof(glsl::Instance),
                            reinterpret_cast<const void*>(base + column * 4 * sizeof(float)));
      // A divisor of 1 advances the attribute once per instance rather than once per vertex.
      glVertexAttribDivisor(kWorldColumn0 + column, 1);
    }
    glEnableVertexAttribArray(kLights);
    // The integer form keeps the packed light bytes intact; glVertexAttribPointer would convert
    // them to floats.
    glVertexAttribIPointer(kLights, 2, GL_UNSIGNED_INT, sizeof(glsl::Instance),
                           reinterpret_cast<const void*>(base + offsetof(glsl::Instance, lights)));
    glVertexAttribDivisor(kLights, 1);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, mesh.indexType, nullptr, run.count);
    ++stats.drawCalls;
    stats.itemsDrawn += run.count;
    stats.triangles += static_cast<long long>(mesh.indexCount / 3) * run.count;
  }
  glBindVertexArray(0);
  // Culling is left on, as it was set at the start, even if the last material was two-sided.
  if (!cullingOn) glEnable(GL_CULL_FACE);
}

}  // namespace nf
