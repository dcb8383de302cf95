// Draws one camera's share of the frame's mesh items: culls them against the frustum
// and the culling mask, picks each one's mesh detail by how large it looks, groups opaque
// items into runs of equal material and mesh (nearest run first, nearest instance first
// within it) and sorts blended ones back to front, and draws each run as one instanced
// call. Internal to the renderer.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/status.h"
#include "engine/render/gl_program.h"
#include "engine/render/gl_resources.h"
#include "engine/render/gl_shaders.h"
#include "engine/render/projection.h"
#include "engine/render/render_frame.h"
#include "engine/render/render_stats.h"
#include "engine/render/shader_library.h"

namespace nf {

// A drawable item with what the frame worked out for it once for all cameras. Points into
// the RenderFrame being drawn and lives only for that Render call.
struct PreparedItem {
  const DrawItem* item;
  const ShaderInfo* shader;  // Lit, Unlit, or Particle (drawn unlit with its blending)
  Bounds worldBounds;
  std::uint32_t lights[2];   // point-light indices, one byte each, 255 = none
};

class GlMeshPass {
 public:
  static Result<std::unique_ptr<GlMeshPass>> Create();
  ~GlMeshPass();
  GlMeshPass(const GlMeshPass&) = delete;
  GlMeshPass& operator=(const GlMeshPass&) = delete;

  // Chooses, sorts and uploads what this camera draws. `focalScale` is the projection's
  // vertical scale, 1 / tan(half the field of view).
  void Prepare(std::span<const PreparedItem> items, const Frustum& frustum, Vector3 cameraPosition, float focalScale,
               std::uint32_t cullingMask, RenderStats& stats);
  void DrawOpaque(GlResources& resources, RenderStats& stats);
  void DrawBlended(GlResources& resources, RenderStats& stats);

 private:
  struct MeshProgram {
    GlProgram program;
    GLint color = -1;
    GLint emission = -1;
    GLint texTransform = -1;
    GLint worldUv = -1;
    GLint gloss = -1;
  };
  struct Visible {
    const PreparedItem* prepared;
    const Mesh* mesh;  // the item's mesh, or a coarser version of it
    float distance2;   // squared metres from the camera to the bounds' centre
  };
  // Consecutive instances that share material and mesh: one draw call.
  struct Run {
    const PreparedItem* first;
    const Mesh* mesh;
    GLint firstInstance;
    GLsizei count;
    float nearest2;  // squared distance of the run's nearest instance
  };

  GlMeshPass() = default;
  static Result<MeshProgram> BuildProgram(const char* name, std::string_view fragment);
  // Whether `v` joins `run`: the same material and the same mesh detail.
  static bool SameRun(const Run& run, const Visible& v);
  void BuildRuns(const std::vector<Visible>& visible, std::vector<Run>& runs);
  void DrawRuns(const std::vector<Run>& runs, GlResources& resources, RenderStats& stats);

  MeshProgram lit_;
  MeshProgram litGlossy_;
  MeshProgram unlit_;
  GLuint instanceBuffer_ = 0;
  GLsizeiptr instanceCapacity_ = 0;
  std::vector<Visible> opaque_;
  std::vector<Visible> blended_;
  std::vector<glsl::Instance> instances_;
  std::vector<Run> opaqueRuns_;
  std::vector<Run> blendedRuns_;
};

}  // namespace nf
