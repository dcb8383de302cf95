// Shader: the game's view of the built-in shaders, found by name. Find answers for every
// name ShaderLibrary knows ("Standard", "Skybox/Cubemap", …) and answers nothing for an
// unknown one, so code can check a name before it builds a material with it.
#pragma once

#include <string_view>

#include "engine/render/shader_library.h"

namespace nf {

class Shader {
 public:
  // The built-in shader of that name, or nullptr.
  static const ShaderInfo* Find(std::string_view name) { return ShaderLibrary::Find(name); }
};

}  // namespace nf
