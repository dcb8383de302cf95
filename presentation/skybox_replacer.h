// SkyboxReplacer: puts a cube-map sky into the scene. Before its first frame it makes the
// sky material (shader "Skybox/Cubemap", named "Skybox") on first use, gives it the
// cube map `skyCube` as "_Tex" and makes it the scene's sky. Without a cube map the sky
// stays as it was; without the shader an error line says so and the sky stays too.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "engine/core/component.h"
#include "engine/render/texture_ref.h"

namespace nf {

class Material;
struct ShaderInfo;

class SkyboxReplacer final : public Behaviour {
 public:
  TextureRef skyCube;  // the sky's cube map, set in the scene; none leaves the sky alone

  // The sky material, made on first use; null (with an error line) when the sky shader
  // cannot be found.
  std::shared_ptr<Material> skyboxMaterial();

  // How the shader is looked up: the built-in library; tests put a library without it.
  std::function<const ShaderInfo*(std::string_view)> findShader;

  void Start() override;

 private:
  std::shared_ptr<Material> _skyboxMaterial;
};

}  // namespace nf
