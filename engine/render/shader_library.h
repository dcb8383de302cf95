// The built-in shaders by name: what each draws (lit surface, unlit surface, particle,
// sky, screen UI) and how it blends. Materials name their shader; scene loading asks
// Find to reject unknown names, and the renderer picks its GL program from the answer.
#pragma once

#include <span>
#include <string_view>

namespace nf {

enum class ShaderKind {
  Lit,       // ambient, directional and point lights, emission, fog
  Unlit,     // colour (× main texture) and fog, no lights
  Particle,  // camera-facing quads: texture × colour × the particle's own colour
  Sky,       // the cube map "_Tex" behind everything (× "_Tint", × "_Exposure")
  Ui,        // screen-space quads and text
};

enum class BlendMode {
  Opaque,    // writes depth; drawn first, front to back
  Alpha,     // colour × alpha over what is behind; drawn after opaques, back to front
  Additive,  // adds its colour to what is behind (glows, sparks, muzzle flashes)
};

struct ShaderInfo {
  std::string_view name;  // e.g. "Standard", "Unlit/Color"
  ShaderKind kind;
  BlendMode blend;
  bool textured;  // samples the material's main texture
};

class ShaderLibrary {
 public:
  // The built-in shader of that name, or nullptr.
  static const ShaderInfo* Find(std::string_view name);
  static std::span<const ShaderInfo> All();
};

}  // namespace nf
