/*
 * Compiles and links a vertex and fragment pair into a program object that has a single owner.
 * Build sends both sources through Compile, which prepends the prelude, and it frees whatever was
 * made so far when a step fails. The id moves between GlProgram objects, with 0 meaning that
 * nothing is owned.
 */
#include "engine/render/gl_program.h"

#include <utility>
#include <vector>

namespace nf {
namespace {

// GL 3.3 core and GLES 3.0 read the same GLSL apart from the version line and the
// default precision that GLES requires.
std::string Prelude() {
  if (epoxy_is_desktop_gl()) return "#version 330 core\n";
  return "#version 300 es\nprecision highp float;\nprecision highp int;\n";
}

// The reported length counts the closing null and is 0 when there is no log. The buffer therefore
// has at least one zeroed byte, and an absent log comes back as an empty string.
std::string InfoLog(GLuint object, bool program) {
  GLint length = 0;
  if (program) {
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  } else {
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  }
  std::vector<char> text(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
  if (program) {
    glGetProgramInfoLog(object, static_cast<GLsizei>(text.size()), nullptr, text.data());
  } else {
    glGetShaderInfoLog(object, static_cast<GLsizei>(text.size()), nullptr, text.data());
  }
  return std::string(text.data());
}

Result<GLuint> Compile(std::string_view name, GLenum stage, std::string_view source) {
  // The version line must precede everything else in the source, so the prelude goes first. The
  // string has to outlive glShaderSource, which copies the text.
  std::string full = Prelude() + std::string(source);
  const char* text = full.c_str();
  GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    std::string log = InfoLog(shader, false);
    glDeleteShader(shader);
    return Result<GLuint>::Error("shader " + std::string(name) + (stage == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                                 " does not compile: " + log);
  }
  return shader;
}

}  // namespace

Result<GlProgram> GlProgram::Build(std::string_view name, std::string_view vertexSource,
                                   std::string_view fragmentSource) {
  Result<GLuint> vertex = Compile(name, GL_VERTEX_SHADER, vertexSource);
  if (!vertex) return vertex.status();
  Result<GLuint> fragment = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
  if (!fragment) {
    // The vertex stage has already compiled by now and nothing else would free it.
    glDeleteShader(*vertex);
    return fragment.status();
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, *vertex);
  glAttachShader(program, *fragment);
  glLinkProgram(program);
  // Attached shaders are only marked for deletion here and go away with the program, so this holds
  // for a failed link too.
  glDeleteShader(*vertex);
  glDeleteShader(*fragment);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    std::string log = InfoLog(program, true);
    glDeleteProgram(program);
    return Result<GlProgram>::Error("shader " + std::string(name) + " does not link: " + log);
  }
  return GlProgram(program);
}

GlProgram::~GlProgram() {
  if (id_ != 0) glDeleteProgram(id_);
}

// The source is left with id 0, so its destructor does not delete the program that was moved out.
GlProgram::GlProgram(GlProgram&& other) noexcept : id_(std::exchange(other.id_, 0)) {}

GlProgram& GlProgram::operator=(GlProgram&& other) noexcept {
  // Without this test a self-move would delete the program and then keep its dead id.
  if (this != &other) {
    if (id_ != 0) glDeleteProgram(id_);
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

void GlProgram::BindBlock(const char* name, GLuint binding) const {
  GLuint index = glGetUniformBlockIndex(id_, name);
  // The driver may drop a block that the shaders do not use, in which case there is no index to
  // bind.
  if (index != GL_INVALID_INDEX) glUniformBlockBinding(id_, index, binding);
}

void GlProgram::BindSampler(const char* name, GLint unit) const {
  GLint location = Uniform(name);
  if (location >= 0) glUniform1i(location, unit);
}

}  // namespace nf
