/*
 * Builds a sky material on demand, gives it the cube map and hands it to the render settings,
 * which then share it with this component.
 */
#include "presentation/skybox_replacer.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/render/render_system.h"
#include "engine/render/shader.h"

namespace nf {

namespace {

constexpr std::string_view kSkyShader = "Skybox/Cubemap";

}  // namespace

std::shared_ptr<Material> SkyboxReplacer::skyboxMaterial() {
  // Only success is remembered: after a failed lookup the next call searches again and logs again.
  if (_skyboxMaterial) return _skyboxMaterial;
  // An empty findShader means the built-in library is asked.
  const ShaderInfo* shader = findShader ? findShader(kSkyShader) : Shader::Find(kSkyShader);
  if (!shader) {
    log().Error("Couldn't find " + std::string(kSkyShader) + " shader");
    return nullptr;
  }
  _skyboxMaterial = std::make_shared<Material>("Skybox", std::string(kSkyShader));
  return _skyboxMaterial;
}

void SkyboxReplacer::Start() {
  if (!skyCube) return;
  std::shared_ptr<Material> sky = skyboxMaterial();
  if (!sky) return;
  sky->SetTexture("_Tex", skyCube.texture);
  if (RenderSystem* render = world().GetSystem<RenderSystem>()) render->settings().skybox = sky;
}

}  // namespace nf
