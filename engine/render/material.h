// A material: which built-in shader draws a surface and with what colours, textures and
// numbers. The main three (colour, main texture, emission) are fields and also answer
// to their shader names ("_Color", "_MainTex", "_EmissionColor"); any other property is
// kept by name. Mesh renderers, particle systems and the sky hold shared materials.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace nf {

class Material {
 public:
  Material() = default;
  Material(std::string name, std::string shader) : name(std::move(name)), shader(std::move(shader)) {}

  std::string name = "Material";    // for logs and tools
  std::string shader = "Standard";  // a ShaderLibrary name; an unknown one draws nothing
  Color color{1, 1, 1, 1};          // "_Color": multiplies the texture; alpha for blended shaders
  std::shared_ptr<const Texture> mainTexture;  // "_MainTex"; none samples as white
  Color emissionColor{0, 0, 0, 1};  // "_EmissionColor": light the surface gives off, added after lighting
  Vector2 textureScale{1, 1};       // repeats of the main texture across the UVs (or per metre, see below)
  Vector2 textureOffset{0, 0};      // shift of the main texture, in repeats
  // Lays the main texture on in world space, along the axis the surface faces most,
  // textureScale repeats per metre: boxes scaled into walls and floors keep an even
  // texture without per-object UVs. Meant for flat-faced meshes.
  bool worldSpaceUv = false;
  bool twoSided = false;  // draws back faces too (foliage cards, thin sheets)

  void SetColor(std::string_view property, Color value);
  // The colour property, or transparent black if the material has none of that name.
  Color GetColor(std::string_view property) const;
  bool HasColor(std::string_view property) const;

  void SetFloat(std::string_view property, float value);
  // The number property, or `fallback` if the material has none of that name.
  float GetFloat(std::string_view property, float fallback = 0) const;
  bool HasFloat(std::string_view property) const;

  void SetTexture(std::string_view property, std::shared_ptr<const Texture> texture);
  // The texture property, or nullptr.
  std::shared_ptr<const Texture> GetTexture(std::string_view property) const;
  bool HasTexture(std::string_view property) const;

 private:
  std::map<std::string, Color, std::less<>> colors_;
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, std::shared_ptr<const Texture>, std::less<>> textures_;
};

}  // namespace nf
