// Draws the sky material's cube map behind everything a camera drew, as one triangle at
// the far plane, so it shows wherever no surface is, whatever the camera's far clip.
// Internal to the renderer.
#pragma once

#include <epoxy/gl.h>

#include <memory>

#include "engine/core/math.h"
#include "engine/core/status.h"
#include "engine/render/gl_program.h"
#include "engine/render/gl_resources.h"
#include "engine/render/material.h"
#include "engine/render/render_stats.h"

namespace nf {

class GlSkyPass {
 public:
  static Result<std::unique_ptr<GlSkyPass>> Create();
  ~GlSkyPass();
  GlSkyPass(const GlSkyPass&) = delete;
  GlSkyPass& operator=(const GlSkyPass&) = delete;

  // Draws "_Tex" × "_Tint" × "_Exposure" of a "Skybox/Cubemap" material.
  void Draw(const Material& sky, const Matrix4& projection, Quaternion cameraRotation, GlResources& resources,
            RenderStats& stats);

 private:
  GlSkyPass() = default;
  GlProgram program_;
  GLint worldFromClip_ = -1;
  GLint tint_ = -1;
  GLint exposure_ = -1;
  GLuint vao_ = 0;  // no attributes: the triangle comes from gl_VertexID
};

}  // namespace nf
