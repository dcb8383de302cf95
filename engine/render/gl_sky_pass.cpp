/*
 * Builds the sky program and an empty vertex array once, then draws one triangle with them for
 * each call. Create assigns the sampler to texture unit 0, and Draw relies on that when it binds
 * the cube map there. Draw turns depth writes back on and unbinds the vertex array, but leaves its
 * program and cube map bound.
 */
#include "engine/render/gl_sky_pass.h"

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/gl_shaders.h"
#include "engine/render/projection.h"

namespace nf {

Result<std::unique_ptr<GlSkyPass>> GlSkyPass::Create() {
  Result<GlProgram> program = GlProgram::Build("Skybox/Cubemap", glsl::kSkyVertex, glsl::kSkyFragment);
  if (!program) return program.status();
  std::unique_ptr<GlSkyPass> pass(new GlSkyPass());
  pass->program_ = std::move(*program);
  glUseProgram(pass->program_.id());
  pass->program_.BindSampler("uSky", 0);
  pass->worldFromClip_ = pass->program_.Uniform("uWorldFromClip");
  pass->tint_ = pass->program_.Uniform("uTint");
  pass->exposure_ = pass->program_.Uniform("uExposure");
  // A core-profile context refuses to draw without a bound vertex array, even when the draw reads
  // no attributes.
  glGenVertexArrays(1, &pass->vao_);
  return Result<std::unique_ptr<GlSkyPass>>(std::move(pass));
}

GlSkyPass::~GlSkyPass() {
  if (vao_ != 0) glDeleteVertexArrays(1, &vao_);
}

void GlSkyPass::Draw(const Material& sky, const Matrix4& projection, Quaternion cameraRotation,
                     GlResources& resources, RenderStats& stats) {
  // The view without its translation: the sky is infinitely far away.
  Matrix4 clipFromWorld = projection * ViewMatrix(Vector3(0), cameraRotation);
  Matrix4 worldFromClip = glm::inverse(clipFromWorld);
  // GetColor answers transparent black for a missing property, which would black out the sky, so a
  // missing tint is caught first and becomes white.
  Color tint = sky.HasColor("_Tint") ? sky.GetColor("_Tint") : Color(1);
  glUseProgram(program_.id());
  glUniformMatrix4fv(worldFromClip_, 1, GL_FALSE, glm::value_ptr(worldFromClip));
  glUniform4fv(tint_, 1, glm::value_ptr(tint));
  glUniform1f(exposure_, sky.GetFloat("_Exposure", 1));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_CUBE_MAP, resources.Cube(sky.GetTexture("_Tex").get()));
  glBindVertexArray(vao_);
  glDepthMask(GL_FALSE);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
  ++stats.drawCalls;
}

}  // namespace nf
