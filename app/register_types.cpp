#include "app/register_types.h"

#include "engine/animation/register_animation_types.h"
#include "engine/audio/register_audio_types.h"
#include "engine/core/type_registry.h"
#include "engine/effects/register_effects_types.h"
#include "engine/render/register_render_types.h"
#include "engine/ui/register_ui_types.h"
#include "services/register_services_types.h"

namespace nf {

void RegisterAllTypes(TypeRegistry& types) {
  RegisterUiTypes(types);
  RegisterAudioTypes(types);
  RegisterAnimationTypes(types);
  RegisterEffectsTypes(types);
  RegisterRenderTypes(types);
  RegisterServicesTypes(types);
}

}  // namespace nf
