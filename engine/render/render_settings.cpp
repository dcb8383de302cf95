/*
 * Carries fog, ambient light and sky from a scene's component into the render system. On waking,
 * the component copies its fields into a SceneRenderSettings, checks the sky's shader and
 * overwrites the system's settings as a whole.
 */
#include "engine/render/render_settings.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"
#include "engine/render/shader_library.h"

namespace nf {

Fog SceneRenderSettings::ToFog() const {
  Fog out;
  // The flag wins over the mode: with fog false, even Linear comes out as Off.
  out.mode = fog ? fogMode : FogMode::Off;
  out.color = fogColor;
  out.density = fogDensity;
  out.start = fogStartDistance;
  out.end = fogEndDistance;
  return out;
}

SceneRenderSettings RenderSettings::ToSettings() const {
  SceneRenderSettings out;
  out.fog = fog;
  out.fogMode = fogMode;
  out.fogColor = fogColor;
  out.fogDensity = fogDensity;
  out.fogStartDistance = fogStartDistance;
  out.fogEndDistance = fogEndDistance;
  out.ambientLight = ambientLight;
  out.skybox = skybox.material;
  return out;
}

void RenderSettings::Awake() {
  RenderSystem* system = world().GetSystem<RenderSystem>();
  if (!system) return;
  SceneRenderSettings values = ToSettings();
  if (values.skybox) {
    const ShaderInfo* shader = ShaderLibrary::Find(values.skybox->shader);
    if (!shader || shader->kind != ShaderKind::Sky) {
      log().Error(gameObject().path() + ": RenderSettings.skybox: material \"" + values.skybox->name +
                  "\" has shader \"" + values.skybox->shader + "\", expected \"Skybox/Cubemap\"; no sky is drawn");
      // Only the local copy loses its sky; the component's own field stays as loaded, and the fog
      // and ambient values below still apply.
      values.skybox = nullptr;
    }
  }
  // Replaces every setting at once, so the last component to wake decides.
  system->settings() = values;
}

Status FieldCodec<FogMode>::Read(FogMode& value, const Json& j, LoadContext&) {
  if (j == "Off") {
    value = FogMode::Off;
  } else if (j == "Linear") {
    value = FogMode::Linear;
  } else if (j == "Exponential") {
    value = FogMode::Exponential;
  } else if (j == "ExponentialSquared") {
    value = FogMode::ExponentialSquared;
  } else {
    // Matching is exact, so "linear" ends here too, and value keeps what it held before.
    return Status::Error("expected \"Off\", \"Linear\", \"Exponential\" or \"ExponentialSquared\", got " + j.dump());
  }
  return Status::Ok();
}

}  // namespace nf
