// A linked GL shader program and its uniform locations. Internal to the renderer: the
// GLSL is written once for GL 3.3 core and GLES 3.0, and the version line that suits the
// current context is put in front here.
#pragma once

#include <epoxy/gl.h>

#include <string>
#include <string_view>

#include "engine/core/status.h"

namespace nf {

class GlProgram {
 public:
  GlProgram() = default;
  // Compiles and links; a failure carries the driver's log and the program's name.
  static Result<GlProgram> Build(std::string_view name, std::string_view vertexSource,
                                 std::string_view fragmentSource);
  ~GlProgram();
  GlProgram(GlProgram&& other) noexcept;
  GlProgram& operator=(GlProgram&& other) noexcept;
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  GLuint id() const { return id_; }
  GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }
  // Binds the named uniform block (if the program uses it) to a buffer binding point.
  void BindBlock(const char* name, GLuint binding) const;
  // Points the named sampler (if used) at a texture unit; the program must be in use.
  void BindSampler(const char* name, GLint unit) const;

 private:
  explicit GlProgram(GLuint id) : id_(id) {}
  GLuint id_ = 0;
};

}  // namespace nf
