// Scene-wide rendering: fog, ambient light and the sky. SceneRenderSettings is what the
// render system draws with (code reads and writes it through RenderSystem::settings());
// the RenderSettings component is one scene's values, applied when it wakes. A scene
// change puts the defaults back before the next scene's component applies its own.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/field_codec.h"
#include "engine/core/math.h"
#include "engine/render/material.h"
#include "engine/render/material_ref.h"
#include "engine/render/render_frame.h"

namespace nf {

struct SceneRenderSettings {
  bool fog = false;                                // distance fog on lit and unlit surfaces
  FogMode fogMode = FogMode::ExponentialSquared;   // how fog grows with distance (Off counts as off)
  Color fogColor{0.5f, 0.5f, 0.5f, 1};             // linear RGBA the far scene fades to
  float fogDensity = 0.01f;                        // exponential modes: per metre, >= 0
  float fogStartDistance = 0;                      // linear mode: metres from the camera
  float fogEndDistance = 300;                      // linear mode: metres, > start
  Color ambientLight{0.2f, 0.2f, 0.2f, 1};         // light on every lit surface from all around
  std::shared_ptr<const Material> skybox;          // a "Skybox/Cubemap" material, or none

  // The fog the renderer draws (mode Off when fog is off).
  Fog ToFog() const;
};

class RenderSettings final : public Behaviour {
 public:
  bool fog = false;                               // see SceneRenderSettings
  FogMode fogMode = FogMode::ExponentialSquared;  // "Linear", "Exponential" or "ExponentialSquared"
  Color fogColor{0.5f, 0.5f, 0.5f, 1};
  float fogDensity = 0.01f;
  float fogStartDistance = 0;
  float fogEndDistance = 300;
  Color ambientLight{0.2f, 0.2f, 0.2f, 1};
  MaterialRef skybox;  // a material asset whose shader is "Skybox/Cubemap", or none

  // These values as the render system's settings.
  SceneRenderSettings ToSettings() const;
  // Applies the values to the world's render system (a world without one keeps them here).
  void Awake() override;
};

// Scene data: "Off", "Linear", "Exponential" or "ExponentialSquared".
template <>
struct FieldCodec<FogMode> {
  static Status Read(FogMode& value, const Json& j, LoadContext& context);
  static void Remap(FogMode&, const RemapTable&) {}
};

}  // namespace nf
