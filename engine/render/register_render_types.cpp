/*
 * Declares to the type registry which fields of each render component scene data can set. Each
 * Register call pairs a type name with a builder callback, and each Field call inside pairs a data
 * key with a member pointer, some with a numeric range and unit. Keys are written out by hand, so
 * renaming a member leaves existing scene data valid, while changing a key does not.
 */
#include "engine/render/register_render_types.h"

#include "engine/core/type_registry.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system_renderer.h"
#include "engine/render/render_settings.h"

namespace nf {

void RegisterRenderTypes(TypeRegistry& types) {
  types.Register<MeshRenderer>("MeshRenderer", [](TypeBuilder<MeshRenderer>& t) {
    // material_ is private to MeshRenderer, which names this function a friend so that its address
    // can be taken here.
    t.Field("mesh", &MeshRenderer::mesh).Field("material", &MeshRenderer::material_);
  });
  types.Register<Camera>("Camera", [](TypeBuilder<Camera>& t) {
    // The range 1 to 179 lies inside the open interval 0 to 180 that ProjectionMatrix asserts.
    t.Field("fieldOfView", &Camera::fieldOfView, {1, 179, "degrees"})
        .Field("nearClipPlane", &Camera::nearClipPlane, {0.0001, 1e6, "units"})
        .Field("farClipPlane", &Camera::farClipPlane, {0.001, 1e7, "units"})
        .Field("depth", &Camera::depth)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("rect", &Camera::rect);
  });
  types.Register<Light>("Light", [](TypeBuilder<Light>& t) {
    // The key is "lightType" although the member is plain type.
    t.Field("lightType", &Light::type)
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("range", &Light::range, {0, 1e6, "units"});
  });
  types.Register<RenderSettings>("RenderSettings", [](TypeBuilder<RenderSettings>& t) {
    t.Field("fog", &RenderSettings::fog)
        .Field("fogMode", &RenderSettings::fogMode)
        .Field("fogColor", &RenderSettings::fogColor)
        .Field("fogDensity", &RenderSettings::fogDensity)
        .Field("fogStartDistance", &RenderSettings::fogStartDistance)
        .Field("fogEndDistance", &RenderSettings::fogEndDistance)
        .Field("ambientLight", &RenderSettings::ambientLight)
        .Field("skybox", &RenderSettings::skybox);
  });
  types.Register<ParticleSystemRenderer>("ParticleSystemRenderer", [](TypeBuilder<ParticleSystemRenderer>& t) {
    t.Field("material", &ParticleSystemRenderer::material);
  });
}

}  // namespace nf
