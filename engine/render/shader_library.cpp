/*
 * Keeps the fixed table of built-in shaders and looks them up by name with a linear scan.
 */
#include "engine/render/shader_library.h"

#include <array>

namespace nf {
namespace {

// The table has static lifetime, so pointers from Find and the span from All stay valid for the
// whole run.
constexpr std::array<ShaderInfo, 9> kShaders = {{
    {"Standard", ShaderKind::Lit, BlendMode::Opaque, true},
    {"Standard (Transparent)", ShaderKind::Lit, BlendMode::Alpha, true},
    {"Unlit/Color", ShaderKind::Unlit, BlendMode::Opaque, false},
    {"Unlit/Texture", ShaderKind::Unlit, BlendMode::Opaque, true},
    {"Unlit/Transparent", ShaderKind::Unlit, BlendMode::Alpha, true},
    {"Particles/Additive", ShaderKind::Particle, BlendMode::Additive, true},
    {"Particles/Alpha Blended", ShaderKind::Particle, BlendMode::Alpha, true},
    {"Skybox/Cubemap", ShaderKind::Sky, BlendMode::Opaque, true},
    {"UI/Default", ShaderKind::Ui, BlendMode::Alpha, true},
}};

}  // namespace

const ShaderInfo* ShaderLibrary::Find(std::string_view name) {
  for (const ShaderInfo& shader : kShaders) {
    // The match is exact, including case and spaces: "standard" does not find "Standard".
    if (shader.name == name) return &shader;
  }
  return nullptr;
}

std::span<const ShaderInfo> ShaderLibrary::All() { return kShaders; }

}  // namespace nf
